#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "apps/server/account.h"
#include "apps/server/errors.h"
#include "apps/server/tables.h"
#include "engine/base/json.h"
#include "engine/base/registered.h"

/// Defines and registers a command, inside `namespace server`. The body has `call` and returns the reply's payload:
///
///     QUOR_SERVER_COMMAND(Online, "lamp.light") {
///         call.GetAccount().Spend({{"Cur_Oil", 1}});
///         return Json::Object({{"lit", call.Text("lamp_id")}});
///     }
#define QUOR_SERVER_COMMAND(form, name) QUOR_SERVER_COMMAND_AS(QUOR_JOIN(RunCommand, __LINE__), form, name)
#define QUOR_SERVER_COMMAND_AS(function, form, name)                                                      \
    static Json function(Call& call);                                                                     \
    static const ::engine::Registered<Command> QUOR_JOIN(function, Entry)({name, Form::form, &function}); \
    static Json function([[maybe_unused]] Call& call)

namespace server {

using engine::Json;

class Store;
struct Controls;

/// How a command arrives. One name may have a command of each form.
enum class Form {
    /// Without a session, so without an account.
    Plain,
    /// Alone, in a session.
    Online,
    /// Inside "batch.process". Its result is not sent.
    Offline,
};

/// What all commands of one message work on. The message is one transaction: when a command throws, nothing that it
/// or an earlier command of its batch did is kept.
struct World {
    Store& Storage;
    const TableSets& Variants;
    const Controls& Operator;
    /// The server's clock, in seconds since 1970.
    int64_t Now;
    /// Whether the server was started for development, which alone answers the "dev." commands.
    bool Development = false;
};

/// One command being carried out. A payload member that is missing or of another kind refuses the message.
class Call {
public:
    Call(const World& world, const Json& payload, Account* account = nullptr)
        : m_World(world), m_Payload(payload), m_Account(account) {}

    const Json& Payload() const { return m_Payload; }
    const std::string& Text(std::string_view key) const { return m_Payload.At(key).AsString(); }
    int64_t Integer(std::string_view key) const { return m_Payload.At(key).AsInt64(); }
    Inventory Counts(std::string_view key) const { return ReadInventory(m_Payload.At(key)); }

    int64_t Now() const { return m_World.Now; }
    const World& GetWorld() const { return m_World; }
    /// The session's account, which is stored when the message succeeds. A plain command has none.
    Account& GetAccount() const;
    /// The tables of the variant that the account plays.
    const Tables& GetTables() const { return GetAccount().GetTables(); }

private:
    const World& m_World;
    const Json& m_Payload;
    Account* m_Account;
};

struct Command {
    const char* Name;
    Form Arrival;
    Json (*Run)(Call& call);
};

/// Throws a `Refusal` when there is no such command.
const Command& FindCommand(std::string_view name, Form form);

} // namespace server
