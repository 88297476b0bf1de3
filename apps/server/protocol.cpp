/*
 * Turns one enciphered message into one enciphered reply. The message is decrypted and parsed,
 * then run inside a store transaction, either plainly or within a session, depending on whether
 * there is a session ID. A refusal, a format error or a cipher error leaves the transaction as an
 * exception and becomes an error reply, while other exceptions go on to the caller. Within a
 * session, the stored number, digest and reply of the last message let a repeated one be answered
 * without running it twice.
 */
#include "apps/server/protocol.h"

#include "apps/server/controls.h"
#include "apps/server/store.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/storage/crypto.h"
#include "engine/storage/settings.h"
#include "network/rpc/cipher.h"

namespace server {
namespace {

constexpr std::string_view BatchCommand = "batch.process";
constexpr std::string_view DevelopmentPrefix = "dev.";

/// The development commands move an account wherever the client says, so only a server started for that takes them.
bool IsWithheld(const World& world, std::string_view command) {
    return !world.Development && command.starts_with(DevelopmentPrefix);
}

// `form` limits which commands can be found, and `account` is null for a plain message.
Json Run(const World& world, const Json& envelope, Form form, Account* account) {
    const std::string& command = envelope.At("cmd").AsString();
    if (IsWithheld(world, command)) throw Refusal(Concat("Only a development server answers '", command, "'"));
    Call call(world, envelope.At("payload"), account);
    Json result = FindCommand(command, form).Run(call);
    // A client takes a reply without a payload for a failure.
    return result.IsNull() ? Json::Object() : result;
}

// Applies the commands in order to the one account in memory. An exception from any of them ends
// the whole batch before the account is saved, so none of its changes is kept.
Json RunBatch(const World& world, const Json& batch, Account& account) {
    // The client names the timestamp at which it believes the account stands: with 500 stored, a
    // batch that says 400 is a conflict.
    if (batch.At("last_payload_ts").AsInt64() != account.LastPayloadTimestamp)
        throw Refusal("The batch does not follow the account's last one", ErrorCode::Conflict);

    int64_t highest = 0;
    for (const Json& envelope : batch.At("cmds").Items()) {
        // Left out rather than refused, so that the rest of the batch stands.
        if (const std::string& command = envelope.At("cmd").AsString(); IsWithheld(world, command)) {
            engine::Log::Warning(Concat("Left ", command, " out of a batch: only a development server applies it"));
        } else {
            Run(world, envelope, Form::Offline, &account);
        }
        // Commands that were left out count too, so the account moves past them. Timestamps 510,
        // 530 and 520 give 530.
        highest = std::max(highest, envelope.At("payload").At("payload_ts").AsInt64());
    }
    // Also reached by a batch with no commands.
    if (highest == 0) throw Refusal("The batch has no payload timestamp", ErrorCode::Malformed);
    account.LastPayloadTimestamp = highest;
    return Json::Object({{"payload", Json::Object()}, {"last_payload_ts", highest}});
}

// A batch replies with a `last_payload_ts` beside its payload, so it builds its own object. Other
// commands have their result wrapped here.
Json RunInSession(const World& world, const Json& envelope, Account& account) {
    if (envelope.At("cmd").AsString() == BatchCommand) return RunBatch(world, envelope.At("payload"), account);
    return Json::Object({{"payload", Run(world, envelope, Form::Online, &account)}});
}

std::string AnswerInSession(const World& world, const Json& envelope, std::string_view sessionID) {
    std::optional<Session> session = world.Storage.FindSession(sessionID);
    if (!session) throw Refusal("The session is not known", ErrorCode::OutOfStep);

    const int64_t number = envelope.At("msg_no").AsInt64();
    const std::string digest = DigestOf(envelope.Dump());
    // Comes before the checks below, so a client that lost a reply gets it even when the session
    // has since been superseded. The digest has to agree as well: with 4 as the last number, the
    // same message 4 gets the stored reply, 5 is run, and a different 4 or a 6 is out of step.
    if (number == session->LastNumber && digest == session->LastRequestDigest) return session->LastReply;

    // A session keeps the operator's conflict count from when it was opened, so changing that
    // count puts every session opened under another one in conflict.
    if (session->Conflicts != world.Operator.Conflicts || world.Storage.IsSuperseded(*session))
        throw Refusal("The account is being played elsewhere", ErrorCode::Conflict);
    if (number != session->LastNumber + 1)
        throw Refusal(Concat("Expected message ", session->LastNumber + 1, ", not ", number), ErrorCode::OutOfStep);

    Account account = world.Storage.LoadAccount(world.Variants, session->AccountID);
    // The reply is saved in the same transaction as the account, so a repeat never finds the
    // changes without their reply.
    session->LastReply = RunInSession(world, envelope, account).Dump();
    session->LastNumber = number;
    session->LastRequestDigest = digest;
    world.Storage.SaveAccount(account);
    world.Storage.SaveSession(*session);
    return session->LastReply;
}

std::string AnswerPlain(const World& world, const Json& envelope) {
    return Json::Object({{"payload", Run(world, envelope, Form::Plain, nullptr)}}).Dump();
}

std::string Refuse(std::string_view command, const std::exception& error, ErrorCode code) {
    engine::Log::Warning(Concat("Refused ", command, ": ", error.what()));
    return Json::Object({{"error", error.what()}, {"error_code", static_cast<int>(code)}}).Dump();
}

std::string Answer(const World& world, std::string_view body, std::string_view key, std::string_view sessionID) {
    // Stands for the command in the log when the message fails before its name is read.
    std::string command = "a message";
    try {
        const Json envelope = Json::Parse(RPC::Cipher::Decrypt(body, key));
        // Written as a JSON string, which escapes quotes and line breaks in the client's text
        // before it is logged.
        command = Json(envelope.At("cmd").AsString()).Dump();
        std::string reply;
        world.Storage.Transact([&] {
            reply = sessionID.empty() ? AnswerPlain(world, envelope) : AnswerInSession(world, envelope, sessionID);
        });
        engine::Log::Info(Concat("Answered ", command));
        return reply;
    } catch (const Refusal& error) {
        // Counted apart, since the message's own transaction keeps nothing.
        if (!error.CountedAccount().empty())
            world.Storage.Transact([&] { world.Storage.CountValidationFailure(error.CountedAccount()); });
        return Refuse(command, error, error.Code());
    } catch (const engine::FormatException& error) {
        return Refuse(command, error, ErrorCode::Malformed);
    } catch (const engine::CryptoException& error) {
        return Refuse(command, error, ErrorCode::Malformed);
    }
}

} // namespace

std::string AnswerMessage(const World& world, std::string_view body, std::string_view sessionID) {
    // A session's key is computed from its ID whether or not the session exists, so a message for
    // an unknown session can still be read and refused as out of step. Error replies are
    // enciphered with the same key.
    const std::string key =
        sessionID.empty() ? engine::Settings::GetString("preSessionKey") : world.Storage.SessionKey(sessionID);
    return RPC::Cipher::Encrypt(Answer(world, body, key, sessionID), key);
}

} // namespace server
