/*
 * Passes each call on to the commands in list order and skips empty entries.
 */
#include "tutorial/engine/tutorial_commands.h"

#include "engine/reflect/register.h"
#include "tutorial/engine/stage_base.h"
#include "tutorial/engine/tutorial_step.h"

QUOR_REGISTER(TutSuite::Command) {}
QUOR_REGISTER(TutSuite::Commands) {
    QUOR_FIELDS(m_Commands);
}

namespace TutSuite {

void Commands::Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step) {
    for (const Ref<Command>& command : m_Commands) {
        if (command) command->Initialize(stage, step);
    }
}

void Commands::Execute() {
    for (const Ref<Command>& command : m_Commands) {
        if (command) command->Execute();
    }
}

// Runs forward like Execute, not in reverse, so a command must not count on later ones having been
// undone first.
void Commands::CleanUp() {
    for (const Ref<Command>& command : m_Commands) {
        if (command) command->CleanUp();
    }
}

} // namespace TutSuite
