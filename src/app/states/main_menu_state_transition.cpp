/*
 * Brings the player into the hub. Loading waits for the purchase manager and adds the scenes;
 * finishing makes the hub scene active, opens the menus and ends the start-up analytics. The menu
 * to open depends on the kind of battle that the hub menu remembers, if there is one.
 */
#include "app/states/main_menu_state_transition.h"

#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/startup/game_paths.h"
#include "app/states/boot_flow.h"
#include "engine/scene/scene.h"
#include "hub/bottom_overlay_menu.h"
#include "hub/main_hub_menu.h"
#include "hub/top_overlay_menu.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/register_canvases.h"

namespace {
constexpr const char* HubScene = "MainMenu";
}

Routine MainMenuStateTransition::OnLoad(Ref<Object>) {
    BootFlow::ReportStep(BootstrapAnalytics::STEP_START_TRANSITION);
    const auto purchases = Director::GetOrCreate<Harnvik::IAPPurchaseManager>();
    // The time-out also ends the wait, so a store that does not answer cannot keep the player out
    // of the hub.
    co_await WaitUntil([purchases] { return purchases->IsInitialized() || purchases->IsTimedOut(); });
    co_await AwaitAsyncSceneLoad(HubScene, true, false, false);
    // The menu scene is loaded as persistent, so a later entry that finds its batch still loaded
    // skips it.
    if (!RegisterCanvases::IsBatchTypeLoaded(RegisterCanvases::BatchType::MainMenu))
        co_await AwaitAsyncSceneLoad(GamePaths::Menus::SceneName_MainMenu, true, false, true);
    BootFlow::ReportStep(BootstrapAnalytics::STEP_LOAD_TRANSITION);
}

Routine MainMenuStateTransition::OnFinish(Ref<Object>) {
    Log("Open menus start");
    // The scene was loaded without being made active, so this comes before the menus open.
    engine::Scene::SetActive(engine::Scene::Find(HubScene));
    OpenMenus();
    Log("Opened main menus");
    co_await NextFrame{};

    Log("Yielded a frame");
    if (BootFlow::End()) Log("BootstrapAnalytics.EndProcess()");
    Log("Open menus finished");
}

void MainMenuStateTransition::OpenMenus() {
    const Ref<MenuManager> menus = MenuManager::Instance();
    MainHubMenu::SetActiveInHub(true);
    // The bottom overlay belongs to the hub menu and is left out when the dungeon menu opens; the
    // top overlay is opened in both cases.
    if (!OpenDungeonMenuAfterDungeonRun()) {
        Log("Set main menu scene active");
        menus->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
        menus->OpenMenu<BottomOverlayMenu>();
    }
    menus->OpenMenu<TopOverlayMenu>();
}

bool MainMenuStateTransition::OpenDungeonMenuAfterDungeonRun() {
    Ref<MainHubMenu> hub;
    if (!MenuManager::Instance()->TryGetMenu(hub) || hub->BattleType() != BattleContext::BattleType::Dungeon)
        return false;
    Log("Set Vorrel menu active");
    // Each lookup feeds the next, from chapter to campaign to dungeon, and a missing campaign
    // gives a null dungeon, which ends in false.
    const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(hub->DungeonChapterID());
    Ref<CampaignData> campaign;
    const Ref<DungeonData> dungeon =
        CampaignDB::TryGetCampaignDataForChapter(chapter, campaign) ? DungeonDB::GetCampaignDungeon(campaign) : nullptr;
    // Without the rows the player lands in the hub rather than in front of no menu at all.
    return dungeon &&
           MenuManager::Instance()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>(dungeon->ID(), chapter->ID()));
}
