#pragma once

#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"

/// Every feature token with its status; forces features open, and logs in again once the menu closes.
class CheatMenuFeaturePage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuFeaturePage);

public:
    std::string Name() const override { return "Feature"; }
    int Priority() const override { return CheatMenuPriority::Features; }
    void OnBecameActive() override { ShouldRequest = false; }
    void OnPostClose() override;
    void DrawGUI() override;

    /// A feature was forced open since the page became active.
    bool ShouldRequest = false;

private:
    /// The features to force open in this pass.
    std::vector<std::string> clicklist;
};

/// The feature-progress values that the device keeps, in the hub only.
class CheatMenuFeaturePrefsPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuFeaturePrefsPage);

public:
    std::string Name() const override { return "FeaturePrefs"; }
    bool IsAvailable() const override;
    void DrawGUI() override;
};
