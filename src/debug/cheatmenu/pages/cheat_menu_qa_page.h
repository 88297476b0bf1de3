#pragma once

#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"

/// What testers need around a bug: the debug information, the remote log, the A/B group of the next login, client,
/// native and server failures on demand, a dry pull of a dispenser, and a wiped device.
class CheatMenuQaPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuQaPage);

public:
    static constexpr int GroupCount = 20;

    std::string Name() const override { return "QA"; }
    int Priority() const override { return CheatMenuPriority::QA; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;

private:
    void DrawABTestGroups();
    void DrawFailures();
    void DrawItemDispenser();
    void DrawEquipmentLoadouts();
    void DrawDeleteAccount();
    void TestDispenser() const;

    std::string m_TestDispenserID;
    bool m_ABTestGroupOpenned = false;
};
