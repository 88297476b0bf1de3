/*
 * Turns the request that ended a session into a log line and a popup. The error type and server
 * code select a diagnosis, which holds texts for developers and the action behind the confirm
 * button. The popup itself is opened by a task that waits until no other system popup is showing.
 * An account conflict takes a separate path with its own text.
 */
#include "account/session_end_popup.h"

#include "account/account_record.h"
#include "account/account_session.h"
#include "analytics/telemetry/hlogs.h"
#include "core/localization/loc_util.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "network/rpc/request.h"
#include "network/rpc/server_error_codes.h"
#include "ui/popups/system_popup.h"

using RPC::ErrorType;

namespace {

/// Why a session ended, for developers, and the way on from there.
struct Diagnosis {
    std::string Log;
    std::string DevTitle;
    std::string DevBody;
    // Stomping the local state is the default way on; a cause that needs something else must set
    // its own action.
    void (*OnConfirm)() = &AccountSession::StompLocal;
};

Diagnosis Diagnose(ErrorType error, int code) {
    // This must stand before the switch, whose Server case would also match and lead to
    // StompLocal. Here the local progress is not at fault, so a new session is enough.
    if (error == ErrorType::Server && code == RPC::ServerErrorCodes::InvalidMessageNumber) {
        return {"Invalid message number, our sessions message count is out of sync", "Message Number out of Sync",
                "The clients message counter is out of sync with the servers, need to start a new session to get back "
                "in sync",
                &AccountSession::NewSession};
    }
    switch (error) {
        case ErrorType::Server:
            return {Format("Server error code {0}", code), Format("Server Error {0}", code),
                    "Check logs for more details..."};
        case ErrorType::Client:
            return {"Client error, one of our messages recieved an invalid response", "Client Error",
                    "The client threw an error while handling the response"};
        case ErrorType::Payload:
            return {"Payload error, one of our messages recieved an invalid response", "Payload Invalid",
                    "The client wasn't able to process the payload from the server"};
        // Network and NoSession errors end up here as well.
        default: return {Format("Unexpected error type: {0}", error), "Session Ended", "Unkown reason"};
    }
}

std::string DescribeLastError() {
    const auto logs = Harnvik::HLogs::Instance();
    // Release builds get no log excerpt, nor does a build whose log collector does not exist.
    if (Core::Util::IsRelease() || !logs) return {};
    return Concat("\n\nLast error from logs:\nTime: ", engine::ToString(logs->LastErrorTime(), "0.00"), "\n",
                  logs->LastError());
}

std::string PlayerText(const RPC::RequestBase& request) {
    // A network failure gets a general text. Other errors name the subtype, the code and the
    // account ID, with "na" in place of an ID that is not valid.
    if (request.Error() == ErrorType::Network) return LocUtil::Localize("SysMsg_GenericNetwork_Body");
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    return LocUtil::Localize("SysMsg_SpecificNetwork_Body", request.GetErrorSubType(), request.ServerErrorCode(),
                             record->IsIDValid() ? record->AccountID() : "na");
}

/// The system popup shows one message at a time, and without this one the player could never get a session again.
Routine OpenWhenFree(std::string title, std::string body, Diagnosis diagnosis, PopupMenuType type) {
    // The parameters are taken by value because the routine may resume long after its caller has
    // returned; references to the caller's texts would then dangle.
    co_await WaitWhile(&SystemPopup::IsMenuOpen);
    SystemPopup::Open(title, body, LocUtil::Localize("Menu_Okay"), diagnosis.OnConfirm, {}, nullptr, diagnosis.DevTitle,
                      diagnosis.DevBody, type);
}

void Open(std::string_view titleKey, std::string body, Diagnosis diagnosis, PopupMenuType type) {
    Routine open = OpenWhenFree(LocUtil::Localize(titleKey), std::move(body), std::move(diagnosis), type);
    Core::TaskManager::Instance()->CreateTask(std::move(open))->Start();
}

void OpenNetworkPopup(const RPC::RequestBase& request, Diagnosis diagnosis) {
    const std::string body = PlayerText(request);
    // Developers see the player's text first, then the diagnosis and the last logged error.
    diagnosis.DevBody = Concat(body, "\n\n", diagnosis.DevBody, DescribeLastError());
    Open("SysMsg_GenericNetwork_Title", body, std::move(diagnosis), PopupMenuType::Connection_Issue);
}

} // namespace

void OpenSessionEndPopup(const RPC::RequestBase& request) {
    if (request.Error() == ErrorType::Server && request.ServerErrorCode() == RPC::ServerErrorCodes::AccountConflict) {
        engine::Log::Info(
            "[AccountManager] Account conflict detected by server, we will need to sync account and stomp local "
            "progress");
        // The empty diagnosis still carries the default action, so confirming stomps the local
        // progress, as the log line announces.
        return Open("SysMsg_Conflict_Title", LocUtil::Localize("SysMsg_Conflict_Body"), {}, PopupMenuType::Undefined);
    }
    const Diagnosis diagnosis = Diagnose(request.Error(), request.ServerErrorCode());
    // The popup's text is put together before the line below is logged, so the last error it
    // quotes is an earlier one and not this message. The diagnosis is passed as a copy and can
    // still be read afterwards.
    OpenNetworkPopup(request, diagnosis);
    engine::Log::Error("AccountManager.OnSessionEnded() " + diagnosis.Log);
}
