/*
 * Gathers the registered commands into one map and looks them up by name and form, so the same
 * name can lead to different commands.
 */
#include "apps/server/command.h"

#include <map>

#include "engine/base/format.h"

namespace server {
namespace {

using CommandMap = std::map<std::pair<std::string_view, Form>, const Command*>;

CommandMap CollectCommands() {
    CommandMap commands;
    for (const Command* command : engine::Registered<Command>::All()) {
        // A second command of the same name and form is an error, not a silent replacement.
        if (!commands.try_emplace({command->Name, command->Arrival}, command).second)
            throw engine::InvalidOperationException(Concat("The command '", command->Name, "' is defined twice"));
    }
    return commands;
}

} // namespace

Account& Call::GetAccount() const {
    if (!m_Account) throw engine::InvalidOperationException("A plain command has no account");
    return *m_Account;
}

const Command& FindCommand(std::string_view name, Form form) {
    // The map is built at the first lookup, not during static initialization, when some commands
    // might not be registered yet.
    static const CommandMap commands = CollectCommands();
    if (const auto* command = FindValue(commands, std::pair(name, form))) return **command;

    const char* where = form == Form::Plain    ? "outside a session"
                        : form == Form::Online ? "in a session"
                                               : "in a batch";
    throw Refusal(Concat("There is no command '", name, "' ", where), ErrorCode::UnknownCommand);
}

} // namespace server
