#pragma once

#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"

namespace RPC {
class RequestBase;
}

/// Sets the account's level, experience and age, and lists its server-side properties or the run's statistics.
class CheatMenuAccountPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuAccountPage);

public:
    std::string Name() const override { return "Account"; }
    int Priority() const override { return CheatMenuPriority::Account; }
    void OnBecameActive() override;
    void DrawGUI() override;

private:
    bool IsDirty() const;
    void Apply();
    void DrawLevel();
    void DrawCreationTime();
    void DrawAccountProperties();
    void SetDaysSinceCreation();

    int32_t m_AccountLevel = 0;
    int32_t m_MaxLevel = 0;
    int32_t m_TargetLevel = 1;
    int32_t m_AccountExperience = 0;
    int32_t m_MaxExperience = 0;
    int32_t m_TargetExperience = 0;
    int32_t m_DaysSinceCreation = 0;
    bool m_DrawBattleProperties = false;
    /// What became of the last request to the server, shown under its button.
    std::string m_Status;
    Ref<RPC::RequestBase> m_CreationRequest;
};
