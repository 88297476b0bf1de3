/*
 * Evaluates a flat list of conditions in which OrCondition and NotCondition entries act as
 * operators: neighbours are joined by "and", Or starts a new group, and Not negates the next
 * condition. The list A, Not, B, Or, C reads as (A and not B) or C.
 */
#include "tutorial/engine/tutorial_conditions.h"

#include "engine/reflect/register.h"
#include "tutorial/engine/stage_base.h"
#include "tutorial/engine/tutorial_step.h"

QUOR_REGISTER(TutSuite::Condition) {}
QUOR_REGISTER(TutSuite::OrCondition) {}
QUOR_REGISTER(TutSuite::NotCondition) {}
QUOR_REGISTER(TutSuite::Conditions) {
    QUOR_FIELDS(m_Conditions);
}

namespace TutSuite {

void Conditions::Initialize(const Ref<StageBase>& stage, const Ref<TutorialStep>& step) {
    for (const Ref<Condition>& condition : m_Conditions) {
        if (condition) condition->Initialize(stage, step);
    }
}

// An empty group is true, so an empty list holds, and so does one that begins or ends with Or.
bool Conditions::Evaluate() const {
    bool group = true;
    bool negate = false;
    for (const Ref<Condition>& condition : m_Conditions) {
        if (!condition) continue;
        if (Is<OrCondition>(condition)) {
            if (group) return true;
            group = true;
        } else if (Is<NotCondition>(condition)) {
            negate = true;
        } else {
            // A group that has failed already evaluates nothing more, but still uses up a pending "not".
            if (group) group = condition->Evaluate() != negate;
            negate = false;
        }
    }
    return group;
}

} // namespace TutSuite
