/*
 * Lists the features with their status and lets a click force them to unlocked, and in the main
 * menu shows the stored feature progress values. Unlocks take effect during the pass, while the
 * login request they call for waits until the menu has closed.
 */
#include "debug/cheatmenu/pages/cheat_menu_feature_pages.h"

#include "account/prefs/feature_prefs_progress.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "liveops/features/feature_manager.h"

QUOR_REGISTER(CheatMenuFeaturePage) {}
QUOR_REGISTER(CheatMenuFeaturePrefsPage) {}

using engine::Gui;
using FeatureStatus = FeatureTokenData::FeatureStatus;

void CheatMenuFeaturePage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    // The list outlives the pass, so the clicks of the previous one are removed first; otherwise
    // they would be applied again.
    clicklist.clear();
    const Ref<FeatureManager> features = FeatureManager::Instance();
    {
        const auto column = Core::GUIUtil::UsableVertical::Use();
        if (Gui::Button("Unlock All Features")) {
            for (const auto& [id, status] : features->FeatureStatusMap()) {
                if (status != FeatureStatus::Unlocked) clicklist.push_back(id);
            }
        }
        for (const auto& [id, status] : features->FeatureStatusMap()) {
            const auto row = Core::GUIUtil::UsableHorizontal::Use();
            Gui::Label(id);
            // The button doubles as the status display; pressing it on an unlocked feature does
            // nothing.
            if (Gui::Button(engine::ToString(status)) && status != FeatureStatus::Unlocked) clicklist.push_back(id);
        }
    }
    // After the walk, since forcing a status changes the map.
    for (const std::string& id : clicklist) features->UpdateForceStatus(id, FeatureStatus::Unlocked);
    if (!clicklist.empty()) ShouldRequest = true;
}

void CheatMenuFeaturePage::OnPostClose() {
    // One request covers all the unlocks made while the menu was open.
    if (ShouldRequest) RequestLocalLogin();
}

bool CheatMenuFeaturePrefsPage::IsAvailable() const {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

void CheatMenuFeaturePrefsPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Gui::Label("FeaturePrefsProgress Keys In Use");
    for (const std::string& key : FeaturePrefsProgress::GetFeatureProgressKeys())
        Gui::Label(Format("{0} => [{1}]", key, FeaturePrefsProgress::GetIntFeaturePrefsProgress(key)));
}
