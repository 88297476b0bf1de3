/*
 * Fills and plays the results panel of a finished run. OnSetup clears the last showing, writes the
 * texts, gathers challenge toasts and builds the reward cards. Two strands of routines run side by
 * side: the optional challenge overlay followed by the rewards and the close button, and the
 * experience bar. A tap while the button is inactive jumps the first strand to its end through
 * SkipMenuSequence. Two flags coordinate them: m_SkipSequence ends a pending rewards step, and
 * m_ChallengeOverlayPlayed keeps the overlay from opening twice.
 */
#include "run/ui/battle_complete_submenu.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/color.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/bonus_reward_list_item.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/challenges/challenge_overlay_menu.h"
#include "liveops/challenges/challenge_toast_data.h"
#include "liveops/dash/account_dash.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"
#include "meta/level/account_level_service.h"
#include "meta/outfits/outfit_perk_data.h"
#include "meta/outfits/perk_director.h"
#include "meta/outfits/ui/outfit_perk_views.h"
#include "meta/talents/talent_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/ui/battle_complete_menu.h"
#include "ui/animation/rizev_behaviour.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/layout/sizers.h"
#include "ui/lists/data_to_entry_factory.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(BattleCompleteSubmenu) {
    QUOR_FIELDS(m_Rewards, m_ExpGainedAnimate, m_ExpGainedAnimateNoDelay, m_LevelUpAnimate, m_ProgressSeqController,
                m_RewardsController, m_NewRecordObjects, m_ProgressTexts, m_ProgressTextFormat, m_AreaText,
                m_PrimaryRewardImage, m_ChapterTexts, m_LootItemExample, m_LootItemParent, m_MaxRewardsPerRow,
                m_MaxRewardsOnScreen, m_AccountLevelText, m_ExperienceText, m_ExperienceSlider, m_ExpSliderFillTip,
                m_NoRewardText, m_ChapterBonusBadge, m_MaxChallengeOverlayWidgets, m_ChallengeOverlayDelay,
                m_SkipSequenceButton, m_SkipSequenceButtonText);
    QUOR_FIELD(m_TapToSkipLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_TapToCloseLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_EnableCloseButtonDelay, m_PerkEntry);
}

namespace {
void SetCanvasAlpha(const Ref<engine::SceneObject>& object, float alpha) {
    if (!object) return;
    if (const auto group = object->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

Ref<BattleContext> RunContext() {
    const auto battle = Director::Get<AccountBattle>();
    return battle ? battle->Context() : nullptr;
}

Ref<BattleResult> RunResult() {
    const auto battle = Director::Get<AccountBattle>();
    return battle ? battle->Result() : nullptr;
}

// Walks the campaigns and returns the first whose chapter has this ID. An ID that matches none, or
// a missing database, gives null, and the title then goes without its number.
Ref<CampaignData> CampaignOfChapter(std::string_view chapterID) {
    if (!CampaignDB::Exists()) return nullptr;
    for (const auto& campaign : CampaignDB::Instance()->GetCampaigns()) {
        if (const auto chapter = campaign->Chapter(); chapter && chapter->ID() == chapterID) return campaign;
    }
    return nullptr;
}
} // namespace

ResultsGridLayout ResultsGridLayout::For(int cards, int perRow, int onScreen) {
    ResultsGridLayout layout;
    // Past onScreen cards the grid becomes two rows, rounded up so that the first takes the odd
    // card. With perRow 5 and onScreen 10, 13 cards give (13 + 1) / 2 = 7 columns, so rows of 7
    // and 6. 8 cards keep 5 columns with UpperCenter alignment, and 4 cards keep 5 with
    // MiddleCenter.
    layout.Columns = cards > onScreen ? (cards + 1) / 2 : perRow;
    // Two long rows stay centred: the grid's fitter scales them into the panel rather than past the screen's edges.
    layout.Alignment = cards > perRow ? engine::TextAnchor::UpperCenter : engine::TextAnchor::MiddleCenter;
    return layout;
}

namespace {

/// Challenges that count the same property under the same conditions share one toast.
std::string ToastKey(const BaseChallengeData& row, const std::string& property) {
    return Concat(property, row.Condition01(), row.Condition02());
}

} // namespace

// Keeps the toasts with the highest priorities, up to the capacity, in slot order and not sorted.
// With capacity 2 and priorities 0.2 and 0.5 held, 0.4 replaces 0.2 in slot 0 and becomes the new
// lowest; another 0.4 is then turned away, since a tie does not displace. Returns whether the
// toast was taken.
bool ChallengeToastList::TryAddChallengeToast(const ChallengeToast& toast) {
    if (static_cast<int>(m_Toasts.size()) < m_Capacity) {
        m_Toasts.push_back(toast);
        if (static_cast<int>(m_Toasts.size()) == m_Capacity) UpdateLowestPriority();
        return true;
    }
    // The empty test covers a capacity of zero, where there is no slot to replace.
    if (m_Toasts.empty() || toast.Priority <= m_ChallengeLowestPriority) return false;
    m_Toasts[static_cast<size_t>(m_ChallengeLowestPriorityIndex)] = toast;
    UpdateLowestPriority();
    return true;
}

// Must run after each change to a full list, as the next replacement relies on the stored index.
// The strict comparison keeps the earliest slot among equals.
void ChallengeToastList::UpdateLowestPriority() {
    m_ChallengeLowestPriorityIndex = 0;
    m_ChallengeLowestPriority = m_Toasts.empty() ? -2147483648.0f : m_Toasts.front().Priority;
    for (size_t i = 1; i < m_Toasts.size(); ++i) {
        if (m_Toasts[i].Priority < m_ChallengeLowestPriority) {
            m_ChallengeLowestPriority = m_Toasts[i].Priority;
            m_ChallengeLowestPriorityIndex = static_cast<int>(i);
        }
    }
}

void BattleCompleteSubmenu::Awake() {
    if (!m_PerkFactory && m_PerkEntry) {
        const Ref<engine::Transform> parent =
            m_LootItemParent ? Ref<engine::Transform>(m_LootItemParent) : m_PerkEntry->GetTransform()->Parent();
        m_PerkFactory = New<DataToEntryFactory<PerkEntry>>(m_PerkEntry, parent);
    }
    // Each animation plays on the part that it moves: the bar, the level and the rewards area.
    const auto own = GetSceneObject();
    const auto bar = m_ExperienceSlider ? m_ExperienceSlider->GetSceneObject() : own;
    m_ExpGainedAnimate->Initialize(bar);
    m_ExpGainedAnimateNoDelay->Initialize(bar);
    m_LevelUpAnimate->Initialize(m_AccountLevelText ? m_AccountLevelText->GetSceneObject() : own);
    m_RewardsController->Initialize(m_Rewards ? m_Rewards : own);
    // The handler listens for presses on the inactive button. The button stays inactive while the
    // sequence runs, so a tap then means skip; once EnableExitButton has activated it,
    // SkipMenuSequence returns early.
    if (m_SkipSequenceButton)
        m_SkipSequenceButton->RegisterOnInactivePressed(Bind(this, &BattleCompleteSubmenu::SkipMenuSequence));
    m_RewardsController->RegisterActionOnEnd(Bind(this, &BattleCompleteSubmenu::OnRewardsAnimationComplete));
}

// Deactivating the panel also frees its cards, so a later CleanUp from the menu finds the lists
// already empty.
void BattleCompleteSubmenu::OnDisable() {
    CleanUp();
}

void BattleCompleteSubmenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_ExpGainedAnimate, m_ExpGainedAnimateNoDelay, m_LevelUpAnimate, m_RewardsController});
}

void BattleCompleteSubmenu::OnSetup() {
    // The run's perks are cleared, and a cleared chapter may unlock new ones.
    Ref<BattleCompleteMenu> menu;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu) && menu->MenuData())
        PerkDirector::Instance()->OnBattleOver(menu->MenuData()->ChapterComplete);
    // Cleaned before anything is filled, since CleanUp empties the toasts and cards that the calls
    // below build. The perk director is told of the battle's end earlier still, because
    // CreatePerkEntries reads its unlocked perks.
    CleanUp();
    m_ChallengeData.SetCapacity(m_MaxChallengeOverlayWidgets);
    SetupStaticObjects();
    CreateListItems();
}

void BattleCompleteSubmenu::CleanUp() {
    for (const auto& card : m_LootListItems) {
        if (card) engine::Destroy(card->GetSceneObject());
    }
    m_LootListItems.clear();
    m_ChallengeData.Clear();
    m_ChallengeOverlayPlayed = false;
}

void BattleCompleteSubmenu::SetupStaticObjects() {
    LocUtil::AssignText(m_SkipSequenceButtonText, LocUtil::Localize(m_TapToSkipLoc));
    // A skip left over from the last showing would make RewardsStep return at once.
    m_SkipSequence = false;
    if (m_SkipSequenceButton) m_SkipSequenceButton->SetActive(false);

    const auto context = RunContext();
    const bool dungeon = context && context->GetBattleType() == BattleContext::BattleType::Dungeon;
    const std::string chapterID = !context  ? std::string()
                                  : dungeon ? context->DungeonParentChapterID()
                                            : context->Chapter();
    // For a dungeon the title takes its number from the parent chapter's campaign, while the
    // record below is looked up under the context's own Chapter().
    const auto campaign = CampaignOfChapter(chapterID);
    const std::string numberText = campaign ? campaign->NumberRaw() : std::string();

    const int completedIndex = context ? context->CompletedRoomIndex() : -1;
    // The last completed room's index, as the battle bar and the pause menu count rooms: a chapter opens with its gate
    // room, room 0, which has no fight, so the index is the number of rooms cleared after it. The record compares
    // the same index.
    const int roomsReached = std::max(completedIndex, 0);
    const std::string progress =
        m_ProgressTextFormat.empty() ? std::to_string(roomsReached) : Format(m_ProgressTextFormat, roomsReached);
    for (const auto& text : m_ProgressTexts) {
        if (text) text->SetText(progress);
    }
    // A true dungeon flag implies a context, which SetupDungeonContent relies on by using it
    // without a test.
    if (dungeon) SetupDungeonContent(roomsReached);

    const auto accountProgress = QuorAccount::Progress();
    const int best = accountProgress && context ? accountProgress->GetRoomIndex(context->Chapter()) : -1;
    // Against the room index itself: a run that cleared no fight (only the gate room, 0, or not even that) sets no
    // record, not even over a chapter never played, so "0 rooms cleared" never reads as one.
    for (const auto& record : m_NewRecordObjects) {
        // With a best of 4, completing room 4 again sets no record and room 5 does.
        if (record) record->SetActive(completedIndex > 0 && best < completedIndex);
    }
    const std::string title = Concat(LocUtil::Localize("Battle_PostGame_ChapterTitle"), " ", numberText);
    for (const auto& text : m_ChapterTexts) {
        if (text) LocUtil::AssignText(text, title);
    }

    CollectChallengeToasts();
    // The rewards follow in both branches, with different waits: m_ChallengeOverlayDelay alone
    // when there is no toast, or that delay, the overlay and then a further 3 seconds.
    if (m_ChallengeData.Toasts().empty()) {
        StartRoutine(RewardsStep(false));
    } else {
        StartRoutine(ChallengeOverlayStep(m_ChallengeOverlayDelay));
    }

    const auto battle = Director::Get<AccountBattle>();
    m_AxpEarned = battle && battle->Result() ? battle->GetRunAXP() : 0;
    m_BonusAxpEarned = battle && battle->Result() ? battle->GetRunBonusAXP() : 0;
    if (m_ExperienceSlider) {
        m_ExperienceSlider->SetValue(AccountLevelService::GetCurrentExperienceAsPercent(0));
        if (m_ExpSliderFillTip) m_ExpSliderFillTip->GetSceneObject()->SetActive(false);
    }
    StartRoutine(ExperienceBar());
}

void BattleCompleteSubmenu::SetupDungeonContent(int roomsReached) {
    const auto context = RunContext();
    const auto campaign = CampaignOfChapter(context->DungeonParentChapterID());
    const auto dungeon = campaign && DungeonDB::Exists() ? DungeonDB::GetCampaignDungeon(campaign) : nullptr;
    // The position in the dungeon's floor list gives the floor number: index 2 is written as 3. If
    // no floor matches, -1 is written as 0 and the reward image stays hidden, as floor is null.
    int floorIndex = -1;
    Ref<IChapterData> floor;
    if (dungeon) {
        const auto floors = dungeon->Chapters();
        for (size_t i = 0; i < floors.size(); ++i) {
            if (floors[i] && floors[i]->ID() == context->Chapter()) {
                floorIndex = static_cast<int>(i);
                floor = floors[i];
                break;
            }
        }
    }
    if (m_AreaText) m_AreaText->SetText(std::to_string(floorIndex + 1));
    if (m_PrimaryRewardImage) {
        const auto progress = QuorAccount::Progress();
        const int best = progress ? progress->GetRoomIndex(context->Chapter()) : -1;
        // Shown for a first clear of the floor: the last room was reached now and not before. With
        // a last room of 10, a best of 7 and 10 reached show it; a best of 10 hides it.
        m_PrimaryRewardImage->SetActive(floor && best < roomsReached && roomsReached == floor->LastRoomIndex());
    }
}

// Four sources feed one bounded list in turn: dash, events, tasks and achievements. A source whose
// service is absent is skipped. Because a tie does not displace, once the list is full an earlier
// source wins over a later one of equal priority.
void BattleCompleteSubmenu::CollectChallengeToasts() {
    const auto offer = [this](Ref<IChallengeToastData> toast) {
        // Read before the move: a braced initialiser is evaluated from left to right, so calling
        // Priority() inside it would use a toast that had already been moved from.
        const float priority = toast->Priority();
        m_ChallengeData.TryAddChallengeToast({std::move(toast), priority});
    };
    if (const Ref<AccountDash> dash = Director::Get<AccountDash>(); dash && AccountDash::IsFeatureUnlocked()) {
        for (const auto& [challenge, delta] : dash->GetDeltas()) {
            Ref<DashInfo::DailyInfo::ProgressInfo> daily;
            if (delta <= 0 || !dash->TryGetDailyProgressInfo(*challenge, daily) || daily->Target <= 0) continue;
            // The share of the daily target, capped at 1: a delta of 2 with progress 1 and target
            // 4 gives 3 / 4 = 0.75. The test above also keeps the divisor from being zero.
            const float priority = std::min(static_cast<float>(delta + daily->Progress) / daily->Target, 1.0f);
            offer(New<ChallengeToastData>(*challenge, *daily, delta, priority));
        }
    }
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) {
        // One set over every event: two events counting the same thing show it once.
        std::set<std::string> seen;
        for (const Ref<EventState>& event : events->GetEvents()) {
            Ref<EventComponentChallengesController> challenges;
            if (!event->TryGetController(challenges)) continue;
            for (const Ref<EventChallengeData>& challenge : challenges->GetAllChallenges()) {
                Ref<EventChallengeInfo> info;
                if (!challenges->TryGetChallengeInfo(challenge->ID(), info) ||
                    !challenges->IsChallengeActive(*challenge))
                    continue;
                // The delta is tested first, so a challenge without progress does not enter the
                // set and hide another that shares its key and did progress.
                if (info->Delta() < 1 || !seen.insert(ToastKey(*challenge, challenge->PlayerProperty())).second)
                    continue;
                offer(New<EventChallengeToastData>(*challenge, *info, info->NormalizedProgress()));
            }
        }
    }
    if (const Ref<AccountTasks> tasks = Director::Get<AccountTasks>()) {
        for (const Ref<TaskController>& task : tasks->GetTasks()) {
            const Ref<TaskComponentChallenges>& challenges = task->ChallengeComponent();
            if (!challenges) continue;
            // A fresh set for each task: duplicates are merged within one task, while two tasks
            // that count the same thing may both show it.
            std::set<std::string> seen;
            for (const Ref<TaskChallengeInfo>& challenge : challenges->GetAllChallenges()) {
                if (!challenge->Data() || !challenges->DirtyChallengeDeltas().contains(challenge->ID())) continue;
                if (!seen.insert(ToastKey(*challenge->Data(), challenge->Data()->PlayerProperty())).second) continue;
                offer(New<ChallengeToastData>(*challenge, *task, challenge->NormalizedProgress()));
            }
        }
    }
    const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>();
    if (const Ref<AchievementChallengeController> controller =
            achievements ? achievements->ChallengeController() : nullptr) {
        std::set<std::string> seen;
        for (const Ref<AchievementChallengeInfo>& achievement : controller->GetAllChallenges()) {
            const Ref<AchievementChallengeData>& tier = achievement->CurrData();
            if (!controller->DirtyChallengeDeltas().contains(achievement->SetID())) continue;
            if (!seen.insert(ToastKey(*tier, tier->PlayerProperty())).second) continue;
            offer(New<ChallengeToastData>(*achievement, achievement->NormalizedProgress()));
        }
    }
}

void BattleCompleteSubmenu::OpenChallengeOverlay() {
    // Set before the menu opens, so that neither the delayed step nor a skip opens a second
    // overlay for this showing.
    m_ChallengeOverlayPlayed = true;
    std::vector<Ref<IChallengeToastData>> toasts;
    for (const ChallengeToast& toast : m_ChallengeData.Toasts()) toasts.push_back(toast.Data);
    MenuManager::Instance()->OpenMenu<ChallengeOverlayMenu>(New<ChallengeOverlayData>(std::move(toasts)));
}

Routine BattleCompleteSubmenu::ChallengeOverlayStep(float delay) {
    co_await WaitRealSeconds(delay);
    // During the wait a skip may have opened the overlay already. That skip has also started its
    // own CloseStep, so the rewards step need not follow from here.
    if (m_ChallengeOverlayPlayed) co_return;
    OpenChallengeOverlay();
    StartRoutine(RewardsStep(true));
}

Routine BattleCompleteSubmenu::RewardsStep(bool overlayUsed) {
    if (m_SkipSequence) co_return;
    co_await WaitRealSeconds(overlayUsed ? 3.0f : m_ChallengeOverlayDelay);
    // Tested again after the wait, since a tap may have come meanwhile. SkipMenuSequence has then
    // stopped the rewards animation and put the cards in their end state, and playing it now would
    // start it over.
    if (m_SkipSequence) co_return;
    m_RewardsController->Play();
    StartRoutine(CloseStep());
}

Routine BattleCompleteSubmenu::CloseStep() {
    co_await WaitRealSeconds(m_EnableCloseButtonDelay);
    EnableExitButton();
}

void BattleCompleteSubmenu::EnableExitButton() {
    LocUtil::AssignText(m_SkipSequenceButtonText, LocUtil::Localize(m_TapToCloseLoc));
    if (m_SkipSequenceButton) m_SkipSequenceButton->SetActive(true);
}

void BattleCompleteSubmenu::OnRewardsAnimationComplete() {
    for (const auto& card : m_LootListItems) {
        if (card) card->CheckBonuses(false);
    }
}

void BattleCompleteSubmenu::SkipMenuSequence() {
    if (m_SkipSequenceButton && m_SkipSequenceButton->IsActive()) return;
    // With the flag up, a RewardsStep still waiting ends without playing the animation that is
    // stopped here. The experience bar is not stopped and runs on.
    m_SkipSequence = true;
    if (m_ProgressSeqController) m_ProgressSeqController->Stop();
    m_RewardsController->Stop();
    SetPostSequenceState();
    StartRoutine(CloseStep());
}

void BattleCompleteSubmenu::SetPostSequenceState() {
    // An animation stopped midway may leave parts faded or scaled, so alpha and scale are set
    // outright instead of waiting for it to reach them.
    SetCanvasAlpha(m_Rewards, 1);
    for (const auto& card : m_LootListItems) {
        if (!card) continue;
        card->FixScaleAndAlpha();
        card->CheckBonuses(true);
    }
    if (m_ProgressSeqController) SetCanvasAlpha(m_ProgressSeqController->GetSceneObject(), 1);
    // Toasts not shown yet are opened at once, so that a skip does not lose them.
    if (!m_ChallengeOverlayPlayed && !m_ChallengeData.Toasts().empty()) OpenChallengeOverlay();
}

void BattleCompleteSubmenu::CreateListItems() {
    Inventory rewards;
    if (const auto result = RunResult())
        result->GetFilteredTransactionDeltas(rewards, {"RoomEndXP", "AccountLevelUpReward"});
    // The example is active while the cards are copied from it and hidden again after the loop, so
    // that it does not stand among them as a card.
    if (m_LootItemExample) m_LootItemExample->GetSceneObject()->SetActive(true);
    if (m_NoRewardText) m_NoRewardText->SetActive(rewards.empty());
    CreatePerkEntries();
    for (const auto& [id, quantity] : rewards) {
        // A quantity below 1 gets no card, and an ID the catalog does not know is logged and
        // passed over, so the other rewards still appear.
        if (quantity < 1) continue;
        Ref<ItemData> item;
        if (!KeyCatalog::TryGetFromCatalog(id, item)) {
            Core::DebugUtil::Warning(Format("Can't find ItemData in ItemCatalog: {0}", id));
            continue;
        }
        CreateListItem(item, quantity);
    }
    if (m_LootItemExample) m_LootItemExample->GetSceneObject()->SetActive(false);

    if (m_LootItemParent) {
        const auto grid = m_LootItemParent->GetSceneObject()->GetComponent<engine::GridLayoutGroup>();
        const auto layout =
            ResultsGridLayout::For(static_cast<int>(m_LootListItems.size()), m_MaxRewardsPerRow, m_MaxRewardsOnScreen);
        if (grid) {
            grid->SetConstraint(engine::GridConstraint::FixedColumnCount);
            grid->SetConstraintCount(layout.Columns);
            grid->SetChildAlignment(layout.Alignment);
        }
        if (const auto fitter = m_LootItemParent->GetSceneObject()->GetComponent<TileGridFitter>()) fitter->Refit();
    }
    SortRewardListItems();
}

void BattleCompleteSubmenu::CreatePerkEntries() {
    if (!m_PerkFactory) return;
    std::vector<Ref<OutfitPerkSetData>> perks;
    for (const std::string& id : PerkDirector::Instance()->UnlockedPerks()) {
        if (Ref<OutfitPerkSetData> perk; OutfitPerkSetDB::TryGet(id, perk)) perks.push_back(perk);
    }
    m_PerkFactory->Build(perks);
}

void BattleCompleteSubmenu::CreateListItem(const Ref<ItemData>& item, int quantity) {
    if (!m_LootItemExample) return;
    const Ref<engine::Transform> parent =
        m_LootItemParent ? Ref<engine::Transform>(m_LootItemParent) : m_LootItemExample->GetTransform()->Parent();
    const auto card = engine::Instantiate(m_LootItemExample, parent);
    card->Setup(item, quantity, Bind(this, &BattleCompleteSubmenu::OnItemClicked));
    m_LootListItems.push_back(card);
    // The only experience among the rewards is the chapter's bonus, the rooms' being on the bar: its card says so, so
    // that it reads as a part of the bar's sum and not as all of it. A copy lives and goes with its card.
    if (m_ChapterBonusBadge && item->ID() == CurrencyData::XPID) {
        const auto badge = engine::Instantiate(m_ChapterBonusBadge, card->GetTransform());
        badge->SetActive(true);
    }
}

void BattleCompleteSubmenu::SortRewardListItems() {
    // The sort is stable, so cards that compare equal keep the order in which they were made.
    // Moving each to last in turn then makes the sibling order follow the list.
    std::stable_sort(
        m_LootListItems.begin(), m_LootListItems.end(),
        [](const Ref<BonusRewardListItem>& a, const Ref<BonusRewardListItem>& b) { return a->CompareTo(*b) < 0; });
    for (const auto& card : m_LootListItems) card->GetTransform()->SetAsLastSibling();
    // Talents lead: each is moved to the front as it is met, so the later ones come first.
    for (const auto& card : m_LootListItems) {
        // Sorted as A, T1, B, T2, with T1 and T2 talents, the cards end as T2, T1, A, B among
        // their siblings, while m_LootListItems keeps the sorted order.
        if (Cast<TalentData>(card->GetItemData())) card->GetTransform()->SetAsFirstSibling();
    }
}

void BattleCompleteSubmenu::OnItemClicked(const Ref<ItemDataListItem>& card) {
    if (!card || !card->GetItemData()) return;
    TooltipData::TryOpenMenu(card->GetItemData(), card->GetTransform(), true);
}

// Both controllers drive the same bar, so both must stop before its value is set by hand.
void BattleCompleteSubmenu::StopFills() {
    m_ExpGainedAnimate->Stop();
    m_ExpGainedAnimateNoDelay->Stop();
}

// Plays the bar in up to three stages: the rooms' experience, the bonus, and what is left over
// after a level-up. The service's current experience is taken as not yet holding the run's, so the
// amounts are added to it. If the account stands at 50 of 100 and gains 60 from rooms and 30 as a
// bonus, start is 0.5, withRooms 1.1 and end 1.4.
Routine BattleCompleteSubmenu::ExperienceBar() {
    const bool maxed = AccountLevelService::IsMaxLevel();
    if (m_AccountLevelText) m_AccountLevelText->SetText(AccountLevelService::GetCurrentLevelString());
    if (m_ExperienceText && maxed) m_ExperienceText->SetText("MAXED");
    if (!m_ExperienceSlider) co_return;
    if (m_ExpSliderFillTip) {
        m_ExpSliderFillTip->GetSceneObject()->SetActive(true);
        m_ExpSliderFillTip->SetColor(Color::Cyan);
    }
    if (m_ExperienceText && !maxed) m_ExperienceText->SetText(Concat("+", m_AxpEarned, " XP"));
    const float start = AccountLevelService::GetCurrentExperienceAsPercent(0);
    const float withRooms = AccountLevelService::GetCurrentExperienceAsPercent(m_AxpEarned);
    m_ExpGainedAnimate->Play(New<RizevFromToPercentContext>(start, withRooms, 1.0f));
    const Ref<engine::Slider> slider = m_ExperienceSlider;
    const auto full = [slider] { return slider->NormalizedValue() >= 1; };
    // The bonus waits for the first fill to end, or for a full bar, since two fills running on one
    // slider would compete for its value.
    if (m_BonusAxpEarned >= 1) {
        while (m_ExpGainedAnimate->IsPlaying()) {
            if (full()) {
                m_ExpGainedAnimate->Stop();
                break;
            }
            co_await NextFrame{};
        }
        if (m_ExpSliderFillTip) m_ExpSliderFillTip->SetColor(Color::Yellow);
        if (m_ExperienceText && !maxed) m_ExperienceText->SetText(Concat("BONUS +", m_BonusAxpEarned, " XP"));
        m_ExpGainedAnimateNoDelay->Play(New<RizevFromToPercentContext>(
            withRooms, AccountLevelService::GetCurrentExperienceAsPercent(m_AxpEarned + m_BonusAxpEarned), 1.0f));
    }
    const float end = AccountLevelService::GetCurrentExperienceAsPercent(m_AxpEarned + m_BonusAxpEarned);
    // A share above 1 means a level was gained. The bar runs until it is full, then both fills are
    // stopped so that neither overwrites the reset to 0.
    if (end > 1) {
        const float overflow = end - 1;
        while (m_ExpGainedAnimate->IsPlaying() || m_ExpGainedAnimateNoDelay->IsPlaying()) {
            if (full()) {
                StopFills();
                break;
            }
            co_await NextFrame{};
        }
        const int current = AccountLevelService::GetCurrentLevelIndex();
        const int reached = AccountLevelService::GetLevelFromExperience(AccountLevelService::GetCurrentExperience() +
                                                                        m_AxpEarned + m_BonusAxpEarned);
        m_LevelUpAnimate->Play(New<RizevValueContext>(reached + 1));
        m_ExperienceSlider->SetValue(0);
        int nextNeed = 0;
        int reachedNeed = 0;
        AccountLevelService::TryGetRequiredExperienceForLevelIndex(current + 1, nextNeed);
        AccountLevelService::TryGetRequiredExperienceForLevelIndex(reached + 1, reachedNeed);
        // The overflow is a share of the old level's need and is rescaled to the new level's: 0.4
        // with needs of 100 and 160 gives 0.4 * 100 / 160 = 0.25. A new need of 0 leaves the bar
        // empty and avoids a division by zero.
        const float to =
            reachedNeed > 0 ? overflow * static_cast<float>(nextNeed) / static_cast<float>(reachedNeed) : 0;
        m_ExpGainedAnimateNoDelay->Play(New<RizevFromToPercentContext>(0.0f, to, 0.0f));
    }
    while (m_ExpGainedAnimate->IsPlaying()) co_await NextFrame{};
    if (m_ExperienceText) m_ExperienceText->SetText({});
    if (m_ExpSliderFillTip) m_ExpSliderFillTip->GetSceneObject()->SetActive(false);
}
