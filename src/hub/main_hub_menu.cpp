/*
 * Runs the home screen, where one selected campaign decides the play button's cost and lock,
 * whether the dungeon button shows, and which battle starts. Awake wires the buttons and the
 * battle and store messages; OnOpen picks the campaign and then refreshes what depends on it. A
 * play press goes through OnPlay, by way of the consumables popup once that feature is unlocked,
 * to StartBattle. The carousel button has a cycle of its own: a refresh that finds a card to show
 * starts a timer for the next refresh. The requirement checker is made in Awake, so choosing a
 * campaign by requirements has to come after it.
 */
#include "hub/main_hub_menu.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "account/settings/account_settings_menu.h"
#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "app/startup/quit_game_handler.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "data/authoring/validate_attributes.h"
#include "data/requirements/requirement_db.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "hub/main_hub_button.h"
#include "items/consumables/consumables_popup.h"
#include "items/exchange/cost_button.h"
#include "items/keys/currency_data.h"
#include "items/sets/item_set.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/challenges_menu.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "liveops/mail/account_mail_menu.h"
#include "liveops/milestones/campaign_milestone_menu.h"
#include "liveops/milestones/milestone_manager.h"
#include "liveops/tasks/tasks_popup.h"
#include "meta/workshop/workshop_manager.h"
#include "meta/workshop/workshop_menu.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/service.h"
#include "platform/notifications/notification_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_menu.h"
#include "run/chapters/dungeon_utils.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_popup.h"
#include "store/store_menu_utility.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/more_to_come_popup.h"
#include "ui/tooltips/tooltip_data.h"

namespace {

// A missing or disabled token hides the whole button and drops the handler. A feature that is
// enabled but still locked keeps its button, so that a press can say when it unlocks.
void SetUpLockedButton(MainHubLockedButton& button, const Ref<FeatureTokenData>& token, Delegate<void()> onPressed) {
    if (!token || !token->Enabled()) return button.GetSceneObject()->SetActive(false);
    button.Initialize(token, std::move(onPressed));
}

} // namespace

QUOR_REGISTER(MainHubMenu) {
    // The ID may be left blank; one that is filled in has to name an entry of TooltipDB.
    QUOR_FIELD(m_TooltipDataID).Mark(Data::Validate::String::ForeignKey<TooltipDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_PlayButton, m_PlayButtonText, m_VessaIndicatorIcon, m_VorrelsButton, m_AccountSettingsButton,
                m_ChallengesButton, m_WorkshopButton, m_DailyRewardButton, m_CarouselButton, m_TasksButton,
                m_MailButton, m_AnalyticsButton, m_QuitGameHandler);
    QUOR_FIELDS(m_CampaignMilestonesButton);
}

void MainHubMenu::SetActiveInHub(bool active) {
    if (!MenuManager::Exists()) return;
    const Ref<MenuManager> menus = MenuManager::Instance();
    // The two menus are looked up independently, so a missing hub does not keep the dungeon menu
    // from being switched.
    if (Ref<MainHubMenu> hub; menus->TryGetMenu(hub)) hub->GetSceneObject()->SetActive(active);
    if (Ref<DungeonMenu> dungeon; menus->TryGetMenu(dungeon)) dungeon->GetSceneObject()->SetActive(active);
}

Ref<TooltipData> MainHubMenu::GetTooltipData() const {
    return TooltipDB::Get(m_TooltipDataID);
}

// The exchange stores the new campaign and hands back the old one, so the chapter is redrawn only
// when the selection really changes. Passing null clears the selection.
void MainHubMenu::SetChapter(const Ref<CampaignData>& campData) {
    if (std::exchange(m_Campaign, campData) != campData) UpdateChapter();
}

// With no campaign selected the answer is false, and the checker is not asked. The play button
// uses this as its lock check, and OnAffordFail uses it to tell a locked chapter from an
// unaffordable one.
bool MainHubMenu::IsChapterAvailable() const {
    return m_Campaign && m_RequirementChecker->MeetsRequirements(m_Campaign);
}

void MainHubMenu::Awake() {
    FullscreenMenuT::Awake();
    m_RequirementChecker = New<RequirementDataChecker>(RequirementDB::Instance());
    // The play button reports three kinds of press, and each needs its own handler: start a run,
    // offer the missing funds, or explain the lock.
    m_PlayButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnPlay));
    m_PlayButton->RegisterOnInactivePressed(Bind(this, &MainHubMenu::OnAffordFail));
    m_PlayButton->RegisterOnLockedPressed(Bind(this, &MainHubMenu::OnUnlockFail));
    m_AccountSettingsButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnAccountSettings));
    // The buttons tested for null here are optional in the scene. The play and settings buttons
    // are not tested, so they must be assigned.
    if (m_VorrelsButton) m_VorrelsButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnVorrelsButtonPressed));
    if (m_DailyRewardButton) m_DailyRewardButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnDailyReward));
    if (m_CarouselButton) m_CarouselButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnCarousel));
    if (m_CampaignMilestonesButton)
        m_CampaignMilestonesButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnCampaignMilestones));
    if (m_MailButton) m_MailButton->RegisterOnActivePressed(Bind(this, &MainHubMenu::OnMail));
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, Bind(this, &MainHubMenu::OnBattleComplete),
                                  BattleMessage::CompletePriority::Last);
    StoreMessage::RegisterAction(StoreMessage::Type::RefreshComplete, Bind(this, &MainHubMenu::OnStoreRefreshed));
    StoreMessage::RegisterAction(StoreMessage::Type::ItemPurchase, Bind(this, &MainHubMenu::OnStorePurchase));
}

// Mirrors the three message registrations in Awake, with the same object and methods, so that no
// message reaches a destroyed menu. A registration added there needs its counterpart here.
void MainHubMenu::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleComplete, Bind(this, &MainHubMenu::OnBattleComplete));
    StoreMessage::DeregisterAction(StoreMessage::Type::RefreshComplete, Bind(this, &MainHubMenu::OnStoreRefreshed));
    StoreMessage::DeregisterAction(StoreMessage::Type::ItemPurchase, Bind(this, &MainHubMenu::OnStorePurchase));
}

// Costs, requirements and offers may have changed while another menu was on top. The selection
// itself is left alone, so the player comes back to the same chapter.
void MainHubMenu::OnRefocused() {
    UpdateChapter();
    UpdateCarouselButton();
}

void MainHubMenu::OnOpen(const Ref<Context>& menuData) {
    // Opening without a context keeps the campaign selected before. This has to come ahead of
    // UpdateChapter, which reads the selection.
    if (menuData) SelectCampaign(menuData->CampaignID);
    SetUpLockedButton(*m_ChallengesButton, FeatureTokenData::DailyDash(), Bind(this, &MainHubMenu::OnChallenges));
    SetUpLockedButton(*m_WorkshopButton, FeatureTokenData::Workshop(), Bind(this, &MainHubMenu::OnWorkshop));
    if (m_TasksButton)
        SetUpLockedButton(*m_TasksButton, FeatureTokenDB::GetOrDefault(FeatureTokenData::TasksAndAchievementsName),
                          Bind(this, &MainHubMenu::OnTasks));
    UpdateChapter();
    UpdateCarouselButton();
    MilestoneManager::Instance()->UpdateBreadcrumbs();
    // Kept last, so that the chapter and the buttons are already set up when the link is followed.
    if (const auto push = NotificationManager::Instance()->PushNotification()) push->CheckDeepLink();
}

// Escape on the home screen goes to the quit handler and does not close the menu here.
void MainHubMenu::OnCloseOnEscapeButton() {
    m_QuitGameHandler->Quit();
}

Ref<IGameMenuDisplayHandler> MainHubMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

// A known ID wins outright, without a check of its requirements; those are judged later by
// IsChapterAvailable.
void MainHubMenu::SelectCampaign(const std::string& campaignID) {
    if (CampaignDB::TryGet(campaignID, m_Campaign)) return;
    // There is no early exit, so the last campaign that qualifies is kept. If the first three of
    // five in the list qualify, the third is selected. The result therefore depends on the list
    // running from the earliest campaign to the furthest.
    for (const auto& campaign : CampaignDB::Instance()->GetCampaigns()) {
        if (m_RequirementChecker->MeetsRequirements(campaign)) m_Campaign = campaign;
    }
}

void MainHubMenu::UpdateChapter() {
    if (m_VorrelsButton) m_VorrelsButton->GetSceneObject()->SetActive(DungeonUtils::IsDungeonAvailable(m_Campaign));
    // A free chapter needs an empty cost, or the button would keep that of the chapter before.
    Inventory cost;
    if (const auto set = m_Campaign ? m_Campaign->Chapter()->Cost() : nullptr) set->GetItems(cost);
    // The button is given the check itself and not its present result, so availability can be
    // asked again without another call to Initialize.
    m_PlayButton->Initialize(Bind(this, &MainHubMenu::IsChapterAvailable), cost, nullptr);
    LocUtil::LocalizeAndAssignText(m_PlayButtonText, "Menu_MainHub_Play");
    m_VessaIndicatorIcon->GetSceneObject()->SetActive(false);
    m_AnalyticsButton->SetId({});
}

void MainHubMenu::OnPlay() {
    if (!m_Campaign || !m_Campaign->Chapter()) return;
    // While consumables are locked there is nothing to choose, so the run starts at once with an
    // empty UUID. Otherwise the popup gets StartBattle as its callback, and this method does not
    // start the battle itself.
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Consumables())) return StartBattle({});
    MenuManager::Instance()->OpenMenu<ConsumablesPopup>(
        New<ConsumablesPopupData>(m_Campaign->Chapter(), ConsumablesButtonPopupStyle::Default,
                                  Bind(this, &MainHubMenu::StartBattle), BattleContext::BattleType::Campaign));
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::Consumables));
}

void MainHubMenu::StartBattle(const std::string& consumablesMenuUUID) {
    // Checked again because this is public and is also called back from the popup, well after
    // OnPlay made its own check.
    if (!m_Campaign || !m_Campaign->Chapter()) return;
    AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), m_Campaign->Chapter()->ID(),
                                                                m_Campaign->NumberRaw(), consumablesMenuUUID));
}

void MainHubMenu::OnVorrelsButtonPressed() {
    // The press is checked again, although UpdateChapter already hides the button when no dungeon
    // is available. The lines below use the campaign without a null check of their own and rely on
    // this one.
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::Dungeons()) ||
        !DungeonUtils::IsDungeonAvailable(m_Campaign))
        return;
    const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(m_Campaign->ChapterID());
    Ref<CampaignData> owner;
    // The dungeon is found through the campaign that owns the chapter, which is looked up afresh
    // and need not be the selected one. Without an owner there is no dungeon, and the press ends
    // below.
    const Ref<DungeonData> dungeon =
        CampaignDB::TryGetCampaignDataForChapter(chapter, owner) ? DungeonDB::GetCampaignDungeon(owner) : nullptr;
    if (!chapter || !dungeon) return;
    // The marker is cleared only once both chapter and dungeon are known, so a press that leads
    // nowhere leaves it on.
    if (Ref<Breadcrumb> explored; Breadcrumb::TryGet(m_Campaign->VorrelExploredBreadcrumbID(), explored))
        explored->SetIsNew(false);
    MenuManager::Instance()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>(dungeon->ID(), chapter->ID()));
}

void MainHubMenu::OnBattleComplete(const AccountBattleState& data) {
    // Without a context the values of the run before are kept.
    if (!data.m_Context) return;
    m_BattleType = data.m_Context->GetBattleType();
    // Any other kind of run empties the ID, so that a chapter from an earlier dungeon run does not
    // linger after, say, a campaign battle.
    m_DungeonChapterID =
        m_BattleType == BattleContext::BattleType::Dungeon ? data.m_Context->DungeonParentChapterID() : std::string{};
}

void MainHubMenu::OnAffordFail() {
    // A locked chapter is not a matter of funds, so the store is not offered for it.
    if (!IsChapterAvailable() || !m_PlayButton->Costs()) return;
    Inventory missing;
    QuorAccount::Inventory()->GetMissingFunds(*m_PlayButton->Costs(), missing);
    // Only the amount is taken from the first missing entry: if that entry holds 2, the energy
    // sub-store is opened with 2. When nothing is missing, nothing opens.
    if (Inventory::Entry first; missing.TryGetFirst(first))
        StoreMenuUtility::OpenCurrencySubStore(CurrencyData::EnergyID, first.second);
}

void MainHubMenu::OnUnlockFail() {
    TooltipData::TryOpenMenu(GetTooltipData(), m_PlayButton->GetTransform(), true);
}

void MainHubMenu::OnChallenges() {
    // The challenges need a live session as well as a connection; lacking either one shows the
    // same offline tooltip.
    if (!Core::InternetReachabilityDirector::IsReachable() || !RPC::Service::Instance()->IsSessionActive()) {
        TooltipData::TryOpenMenu(TooltipData::Offline(), m_ChallengesButton->GetTransform(), false);
        return;
    }
    const Ref<AccountDash> dash = QuorAccount::Dash();
    // The menu is opened only when the dash has its info. Both markers below are cleared after
    // this test, so a failed press does not count as a visit.
    if (!dash->HasInfo()) {
        Core::DebugUtil::DevException(
            "[MainHubMenu] Tried to Open the Daily Dash Popup but the Daily Dash Info is NULL");
        return;
    }
    if (Ref<Breadcrumb> unlocked;
        Breadcrumb::TryGet(AccountDash::DashUnlockedBreadcrumbID, unlocked) && unlocked->IsNew()) {
        unlocked->SetIsNew(false);
    }
    dash->SetBreadcrumbNewState(false);
    MenuManager::Instance()->OpenMenu<ChallengesMenu>();
}

void MainHubMenu::OnMail() {
    MenuManager::Instance()->OpenMenu<Harnvik::Mail::AccountMailMenu>();
}

void MainHubMenu::OnDailyReward() {
    // Unlike the challenges, this asks only for a connection, not for an active session.
    if (!Core::InternetReachabilityDirector::IsReachable()) {
        TooltipData::TryOpenMenu(TooltipData::Offline(), m_DailyRewardButton->GetTransform(), false);
        return;
    }
    DailyLoginRewardManager::Instance()->OpenDailyLoginMenu();
}

void MainHubMenu::UpdateCarouselButton() {
    // Asking builds the offers, so a hub that is not up (in a battle, or before it first opens) does not ask.
    if (!m_CarouselButton || !IsOpen() || !GetSceneObject()->ActiveInHierarchy()) return;
    // Stopping the earlier timer first keeps one pending refresh at most, however many messages
    // and focus changes lead here. If no card is left, none is started again, and the next refresh
    // comes from one of the other callers.
    m_CarouselTimer.Stop();
    const auto carousel = Director::Get<CarouselDirector>();
    const CarouselInfoSet set =
        carousel ? carousel->GetCarouselSet(CarouselInfoSource::OnButtonClick) : CarouselInfoSet::Empty;
    const bool shown = set.HasInfo();
    m_CarouselButton->GetSceneObject()->SetActive(shown);
    if (!shown) return;
    // A card that runs out goes from the popup with no message; the button looks again when the first one does.
    // An hour at most, so that a far end is not waited on in one go.
    float soonest = 3600;
    for (const Ref<ICarouselInfo>& info : set.Unsorted()) {
        if (!info || !info->CanShowInCarouselPopup()) continue;
        // Cards with no time left to count are passed over; taking a zero as the soonest end would
        // make the button ask again every half second. With cards at 90, 40 and 0 seconds, the
        // soonest is 40.
        if (const float left = info->GetSecondsRemaining(); left > 0) soonest = std::min(soonest, left);
    }
    // The extra half second lets the card run out before the button looks again. An end 40 seconds
    // away gives a wait of 40.5, and one two hours away is capped and gives 3600.5.
    m_CarouselTimer = StartRoutine(UpdateCarouselButtonAfter(soonest + 0.5f));
}

// Waits once and does not loop. The cycle goes on because UpdateCarouselButton starts a new
// routine, and it ends when the hub is not up at that moment, until opening or refocusing starts
// it again.
Routine MainHubMenu::UpdateCarouselButtonAfter(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    UpdateCarouselButton();
}

void MainHubMenu::OnCarousel() {
    const auto carousel = Director::Get<CarouselDirector>();
    if (!carousel) return;
    // The set is fetched anew and handed to the popup, so the check below and the popup work on
    // the same cards.
    const CarouselInfoSet set = carousel->GetCarouselSet(CarouselInfoSource::OnButtonClick);
    // The last card may have gone since the button was shown: the button goes too, and no empty popup opens.
    if (!set.HasInfo()) {
        UpdateCarouselButton();
        return;
    }
    MenuManager::Instance()->OpenMenu<CarouselPopup>(
        New<CarouselPopupData>(New<CarouselInfoContext>(CarouselInfoSource::OnButtonClick, "na"), set));
}

void MainHubMenu::OnWorkshop() {
    const auto workshop = Director::Get<WorkshopManager>();
    // The workshop needs a connection, its manager and loaded info. Its marker is cleared only on
    // this path; otherwise it stays on and the tooltip explains why the menu did not open.
    if (Core::InternetReachabilityDirector::IsReachable() && workshop && workshop->WorkshopInfo()) {
        WorkshopManager::GetBreadcrumb()->SetIsNew(false);
        MenuManager::Instance()->OpenMenu<WorkshopMenu>();
        return;
    }
    const auto tooltip =
        SimpleTooltip::CreateSimple("TXT_Workshop_MenuUnreachable_Title", "TXT_Workshop_MenuUnreachable_Desc");
    TooltipData::TryOpenMenu(tooltip, m_WorkshopButton->GetTransform(), true);
}

void MainHubMenu::OnTasks() {
    MenuManager::Instance()->OpenMenu<TasksPopup>();
}

void MainHubMenu::OnCampaignMilestones() {
    MenuManager::Instance()->OpenMenu<MilestoneMenu>();
}

void MainHubMenu::OnAccountSettings() {
    // Routed before the menu opens, whereas OnPlay reports its press after opening the popup.
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::Settings));
    MenuManager::Instance()->OpenMenu<AccountSettingsMenu>();
}
