/*
 * Loads the battle menu scene if needed, sets the base seed, then loads FlyingScene and Battle in
 * turn and makes Battle the active scene. OnFinish then leaves the hub, starts the timer,
 * announces the battle and opens the HUD. The same BattleContext serves both halves, and both run
 * without one.
 */
#include "app/states/battle_state_transition.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "fx/quality/quality_manager.h"

#include "app/startup/game_paths.h"
#include "app/states/boot_flow.h"
#include "core/options/quor_debug_options.h"
#include "data/values/global_tunables.h"
#include "engine/scene/scene.h"
#include "hub/main_hub_menu.h"
#include "hub/top_overlay_menu.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/seed_director.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/register_canvases.h"

int32_t BattleStateTransition::ChooseBaseSeed(int32_t chapterDirectorSeed) {
    int32_t seed = 0;
    // IsIntSet writes the value into seed. BattleTestSeed is asked first and, if set, OverrideSeed
    // is not read. With only OverrideSeed set to 7, the result is 7, whatever DefaultSeed and the
    // chapter say.
    if (QuorDebugOptions::BattleTestSeed.IsIntSet(seed) || QuorDebugOptions::OverrideSeed.IsIntSet(seed)) return seed;
    return QuorDebugOptions::DefaultSeed.IsSet() ? GlobalTunableDB::DefaultSeed() : chapterDirectorSeed;
}

ABMBase::BackgroundDownloadMode BattleStateTransition::GetBackgroundDownloadMode() const {
    return QualityManager::GetBackgroundDownloadMode();
}

Routine BattleStateTransition::OnLoad(Ref<Object> stateChangeData) {
    BootFlow::ReportStep(BootstrapAnalytics::STEP_START_TRANSITION);
    Log("Load Battle scenes");
    // Skipped when the battle canvases are already there, so the menu scene is not loaded a second
    // time.
    if (!RegisterCanvases::IsBatchTypeLoaded(RegisterCanvases::BatchType::Battle))
        co_await AwaitAsyncSceneLoad(GamePaths::Menus::SceneName_Battle, true, false, true);
    const auto context = Cast<BattleContext>(stateChangeData);
    // Set before the two battle scenes load, so that code starting with them finds this run's
    // seed. Without a context the seed is left as it was.
    if (context) Director::GetOrCreate<SeedDirector>()->SetBaseSeed(ChooseBaseSeed(context->ChapterDirectorSeed()));
    co_await AwaitAsyncSceneLoad("FlyingScene", true, false, false);
    co_await AwaitAsyncSceneLoad("Battle", true, false, false);
    // Has to follow the awaited load, because Find looks up a scene by name.
    engine::Scene::SetActive(engine::Scene::Find("Battle"));
    BootFlow::ReportStep(BootstrapAnalytics::STEP_LOAD_TRANSITION);
}

Routine BattleStateTransition::OnFinish(Ref<Object> stateChangeData) {
    MainHubMenu::SetActiveInHub(false);
    AccountBattle::StartTimer();
    // The start message needs a context to carry; without one the timer and the HUD still start.
    if (const auto context = Cast<BattleContext>(stateChangeData))
        BattleMessage::Route(BattleMessage::Type::BattleStart, context);
    // A run resumed from the login has no hub menus.
    if (Ref<TopOverlayMenu> top; MenuManager::Instance()->TryGetMenu(top))
        MenuManager::Instance()->OpenMenu<TopOverlayMenu>();
    Log("Open HUD menu");
    MenuManager::Instance()->OpenMenu<BattleHUDMenu>();
    // Gives the newly opened HUD one frame before the boot flow is ended.
    co_await NextFrame{};
    BootFlow::End();
}
