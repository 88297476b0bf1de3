#pragma once

#include <cstdint>
#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "network/rpc/error.h"

namespace engine {
class WebRequest;
}
namespace RPC {
class Command;
}
namespace QuorRPC::DevCommand {
struct UnreadReply;
}

/// Switches the tables between the default data version and a typed one, which must exist on the data host, and logs
/// in again to load it. The check of a typed version runs in the background, with a time-out.
class CheatMenuLiveOpsPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuLiveOpsPage);

public:
    /// How long the data host may take to say whether a version exists.
    static constexpr float CheckTimeoutSeconds = 10;
    static constexpr const char* Checking = "checking";

    std::string Name() const override { return "Live Ops"; }
    int Priority() const override { return CheatMenuPriority::LiveOps; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;

private:
    /// The override field: the typed version in its plain form, and as a number (0 when it is none).
    void UpdateDataVersion(std::string& s, int32_t& inputVersion) const;
    void DrawBeforeData();
    void StartCheck();
    void FinishCheck();
    void DrawChoice(int32_t current, int32_t defaultVersion, int32_t inputVersion);

    std::string m_Last;
    std::string m_Error;
    bool m_Status = false;
    Ref<engine::WebRequest> m_Check;
};

/// Moves the login calendar on the server, and the calendar's day on the device.
class CheatMenuLoginRewardPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuLoginRewardPage);

public:
    std::string Name() const override { return "LoginRewards"; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    int32_t m_SkipCheat = -1;
    int32_t m_AdvanceProgress = 0;
    std::string m_CalendarID;
    int32_t m_StartDay = 1;
};

/// Puts a mail made on the device into the account's own inbox.
class CheatMenuMail : public CheatMenuPage {
    QUOR_TYPE(CheatMenuMail);

public:
    static constexpr int64_t MinDuration = 60;

    std::string Name() const override { return "Mail"; }
    int Priority() const override { return CheatMenuPriority::Mails; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    std::string m_Title;
    std::string m_Content;
    int64_t m_Duration = MinDuration;
};

/// The dash's development commands, each followed by a fresh fetch of the dash, with the server's answer shown.
class CheatMenuDashPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDashPage);

public:
    std::string Name() const override { return "Dash"; }
    int Priority() const override { return CheatMenuPriority::Dash; }
    void DrawGUI() override;

private:
    void Send(const Ref<RPC::Command>& command);
    bool OnSent(const Ref<QuorRPC::DevCommand::UnreadReply>& reply);
    void OnRefused(RPC::ErrorType error, int code);

    int32_t m_Days = 1;
    bool m_ShowNext = false;
    /// What became of the last command, or that it is under way.
    std::string m_Status;
    bool m_Waiting = false;
};
