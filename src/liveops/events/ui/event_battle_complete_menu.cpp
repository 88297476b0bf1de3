/*
 * Runs the end screen of an event battle as a timed sequence: an opening message, a second later
 * the statistics with the rewards, and then a delay after which a tap leaves the battle. OnOpen
 * resets the flags, reads the run's points and plays the message, whose end leads through
 * StartStats to ShowStats, ShowRewards and SortRewards. A tap before the end takes the skip path
 * in OnScreenTapped, which sets the final look and starts a shorter exit delay. Routines begun
 * earlier can still resume after a skip, so m_StatsShown and m_ExitDelays decide whether a late
 * one may act.
 */
#include "liveops/events/ui/event_battle_complete_menu.h"

#include <algorithm>
#include <cmath>

#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "fx/models/model_viewer.h"
#include "fx/models/vessa_model_viewer_context.h"
#include "fx/music/music_manager.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/bonus_reward_list_item.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "rooms/encounters/wave_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "ui/animation/rizev_behaviour.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_overlay_menu.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(EventBattleStat) {
    QUOR_FIELDS(m_HeadingText, m_StatText, m_NewStatText, m_IconImage, m_IntroRizev, m_NewStatRizev);
}

QUOR_REGISTER(EventBattleCompleteMenuData) {}

QUOR_REGISTER(EventBattleCompleteMenu) {
    QUOR_FIELDS(m_CharacterContainer, m_CharacterImage);
    QUOR_FIELD(m_CharacterDefaultStageName)
        .Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_VessaAnimationName, m_PostBattleMessageText);
    QUOR_FIELD(m_PBMessageTier0Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PBMessageTier1Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PBMessageTier2Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PBMessageTier3Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PBMessageTier4Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PBMessageTier5Loc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_PostBattleMessageController, m_BattleStatsLayout, m_BattleStatWaves, m_BattleStatMultiplier,
                m_BattleStatePoints, m_MaxRewardsPerRow, m_MaxRewardsOnScreen, m_RewardsPanel, m_RewardsController,
                m_RewardsContent, m_RewardItemTemplate, m_RewardsAnimationController, m_MainButton,
                m_EnableExitButtonDelay);
}

namespace {

/// What the results leave out: the experience of rooms, the zones' points and the account's level-up rewards.
const std::vector<std::string> UNLISTED_SOURCES = {"RoomEndXP", "ZonePoints", "AccountLevelUpReward"};

// Does nothing for a null object or one without a CanvasGroup, so callers can pass optional layout
// parts unchecked.
void SetAlpha(const Ref<engine::SceneObject>& object, float alpha) {
    if (!object) return;
    if (const auto group = object->GetComponent<engine::CanvasGroup>()) group->SetAlpha(alpha);
}

// Replaces the alpha alone, so the text keeps its authored tint.
void SetTextAlpha(const Ref<engine::Text>& text, float alpha) {
    if (text) text->SetColor(text->GetColor().WithAlpha(alpha));
}

// Gives null when there is no AccountBattle, so callers test the result before they use it.
Ref<BattleContext> RunContext() {
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    return battle ? battle->Context() : nullptr;
}

} // namespace

// The statistic widget.

void EventBattleStat::Initialize(const std::string& heading, const std::string& stat, bool animate,
                                 const Ref<engine::Sprite>& iconSprite) {
    // Both controllers get their target object here. ShowStats therefore calls Initialize before
    // AnimateNewStatText, and a tap runs ShowStats before it calls StopAnimation.
    m_IntroRizev->Initialize(GetSceneObject());
    m_NewStatRizev->Initialize(GetSceneObject());
    if (m_HeadingText) m_HeadingText->SetText(heading);
    if (m_StatText) m_StatText->SetText(stat);
    // A null sprite keeps the image that the layout already has; the waves and the multiplier pass
    // none.
    if (m_IconImage && iconSprite) m_IconImage->SetSprite(iconSprite);
    GetSceneObject()->SetActive(true);
    // On the skip path nothing is played here, and OnScreenTapped sets the final scale and alpha
    // through StopAnimation.
    if (animate) m_IntroRizev->Play();
}

// Takes no animate flag, so it plays during a skip too, until the StopAnimation call in
// OnScreenTapped ends it. A layout without a second text ignores the new value.
void EventBattleStat::AnimateNewStatText(const std::string& newStat) {
    if (!m_NewStatText) return;
    m_NewStatRizev->Play();
    m_NewStatText->SetText(newStat);
}

void EventBattleStat::StopAnimation() {
    m_IntroRizev->Stop();
    // The end values are written by hand after Stop, so the result does not depend on the moment
    // at which the entry was cut off.
    GetTransform()->SetLocalScale(Vector3(1, 1, 1));
    SetAlpha(GetSceneObject(), 1);
    if (m_StatText) m_StatText->GetTransform()->SetLocalScale(Vector3(1, 1, 1));
    // With a second text, the new value takes the place of the old: a stat that goes from 100 to
    // 150 ends with 150 opaque and 100 at alpha 0. Without one, the first text has to stay
    // visible.
    if (m_NewStatText) {
        m_NewStatRizev->Stop();
        m_NewStatText->GetTransform()->SetLocalScale(Vector3(1, 1, 1));
        SetTextAlpha(m_NewStatText, 1);
        SetTextAlpha(m_StatText, 0);
    } else {
        SetTextAlpha(m_StatText, 1);
    }
}

void EventBattleStat::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_IntroRizev, m_NewStatRizev});
}

// The layout rules.

EventBattleCompleteMenu::GridLayout EventBattleCompleteMenu::GridLayout::For(int rewards, int maxPerRow,
                                                                             int maxOnScreen) {
    // Above the on-screen limit the column count is half the rewards, rounded up, which fills two
    // rows: with a limit of 8, 9 rewards give (9 + 1) / 2 = 5 columns, and so do 10.
    if (rewards > maxOnScreen) return {(rewards + 1) / 2, engine::TextAnchor::UpperLeft};
    // With limits of 4 per row and 8 on screen, 5 to 8 rewards keep the authored columns and hang
    // from the top centre.
    if (rewards > maxPerRow) return {std::nullopt, engine::TextAnchor::UpperCenter};
    // What fits into one row, or no reward at all, sits in the middle.
    return {std::nullopt, engine::TextAnchor::MiddleCenter};
}

// Counts the rungs instead of looking for the highest one, so the list needs no order. A rung that
// is met exactly counts: rungs of 100, 200 and 300 with 200 points give 2. An empty list gives 0.
int EventBattleCompleteMenu::MessageTier(const std::vector<int32_t>& requiredPoints, int32_t points) {
    return static_cast<int>(std::ranges::count_if(requiredPoints, [points](int32_t each) { return each <= points; }));
}

// The result refers to a member string, so it must not outlive the menu.
const std::string& EventBattleCompleteMenu::MessageKey(int tier) const {
    switch (tier) {
        case 1: return m_PBMessageTier1Loc;
        case 2: return m_PBMessageTier2Loc;
        case 3: return m_PBMessageTier3Loc;
        case 4: return m_PBMessageTier4Loc;
        case 5: return m_PBMessageTier5Loc;
        default: return m_PBMessageTier0Loc;
    }
}

// The menu.

void EventBattleCompleteMenu::Awake() {
    FullscreenMenuT::Awake();
    // One handler serves both kinds of tap; m_AnimationCompleted decides whether a tap skips or
    // leaves.
    if (m_MainButton) m_MainButton->RegisterOnActivePressed(Bind(this, &EventBattleCompleteMenu::OnScreenTapped));
    // The template itself stays hidden; ShowRewards copies it and switches each copy on.
    if (m_RewardItemTemplate) m_RewardItemTemplate->GetSceneObject()->SetActive(false);
    // The controllers need their target before OnOpen plays the first of them.
    m_PostBattleMessageController->Initialize(GetSceneObject());
    m_RewardsAnimationController->Initialize(GetSceneObject());
    // This is the unskipped end of the rewards' entry; a skip checks the bonuses from
    // OnScreenTapped instead.
    m_RewardsAnimationController->RegisterActionOnEnd(Bind(this, &EventBattleCompleteMenu::OnRewardsAnimationComplete));
    // The statistics follow the opening message.
    m_PostBattleMessageController->RegisterActionOnEnd(Bind(this, &EventBattleCompleteMenu::StartStats));
}

void EventBattleCompleteMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    FullscreenMenuT::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_PostBattleMessageController, m_RewardsAnimationController});
}

// Clears what an earlier opening left before it starts the sequence. The flags must be reset
// before the message plays, because StartStats returns at once while m_StatsShown is still set.
void EventBattleCompleteMenu::OnOpen(const Ref<EventBattleCompleteMenuData>&) {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return;
    // Holds the time scale at 0 until OnClosed or the leaving tap ends it. The waits of this menu
    // count real seconds for that reason.
    m_Pause.Start(0, false);
    if (const auto music = Director::Get<MusicManager>()) music->Pause();
    ToastOverlayMenu::HideToastsIfAny(true);

    const Ref<BattleContext> context = RunContext();
    // Emptied before the lookup, so a run without a context or a known event does not keep the
    // last run's state; the controller below is treated the same way.
    m_EventState = nullptr;
    if (context) events->TryGetEvent(context->GetEventID(), m_EventState);
    m_AnimationCompleted = false;
    m_StatsShown = false;
    m_SkippingAnimation = false;
    // Makes exit delays from an earlier opening void: a routine that holds number 3 finds 4 when
    // it resumes and leaves m_AnimationCompleted alone.
    ++m_ExitDelays;

    m_EventController = nullptr;
    if (m_EventState) m_EventState->TryGetController(m_EventController);
    // Each opening counts this run's points alone: a run without zone control has none, not the last run's.
    m_EventPoints = 0;
    Ref<EventComponentZoneControlController> zoneControl;
    if (context && context->TryGetEventComponentController(zoneControl) && zoneControl->EventPoints()) {
        // A context comes from AccountBattle, so the service is known to exist here; its result
        // may still be null, which counts as 0 points.
        const Ref<BattleResult> result = Director::Get<AccountBattle>()->Result();
        m_EventPoints = result ? result->GetItemDelta(zoneControl->EventPoints()->ID(), "") : 0;
    }

    SetupCharacter();
    // The message has the screen to itself at first; ShowStats later hides it and shows the
    // statistics and the rewards.
    if (m_PostBattleMessageText) m_PostBattleMessageText->GetSceneObject()->SetActive(true);
    if (m_BattleStatsLayout) m_BattleStatsLayout->SetActive(false);
    if (m_RewardsPanel) m_RewardsPanel->SetActive(false);
    DestroyRewardItems();

    // Stays empty for an event without a milestone controller, which leads to tier 0 and its
    // message.
    std::vector<int32_t> ladder;
    if (m_EventController) {
        for (const Ref<IMilestoneRewardData>& rung : m_EventController->GetMilestoneRewardData())
            ladder.push_back(rung->RequiredPoints());
    }
    const int tier = MessageTier(ladder, m_EventPoints);
    if (m_PostBattleMessageText) m_PostBattleMessageText->SetText(LocUtil::Localize(MessageKey(tier)));
    m_PostBattleMessageController->Play();
    // A layout without an opening message goes on at once.
    if (!m_PostBattleMessageController->IsPlaying()) StartStats();
}

// Gives back the time hold, the reward copies and the model. After a leaving tap the reward list
// is already empty, so destroying it again does nothing.
void EventBattleCompleteMenu::OnClosed() {
    m_Pause.End();
    DestroyRewardItems();
    ReleaseCharacter();
}

void EventBattleCompleteMenu::SetupCharacter() {
    // Hidden until OnModelLoaded, so no empty picture shows while the model loads.
    if (m_CharacterContainer) m_CharacterContainer->SetActive(false);
    // Pops the context of an earlier opening before m_ModelContext is overwritten; afterwards
    // nothing would be left to pop it by.
    ReleaseCharacter();
    const Ref<Loadout> loadout = Loadout::CreateForEquippedOutfit(Loadout::Type::Menu);
    // She shows the weapon that she wears; only a hero who wears none holds the default one, as in her run.
    if (!loadout->Gear().contains(Loadout::WeaponID)) loadout->EquipDefaultWeapon();
    const auto context = New<VessaModelViewerContext>(loadout, m_CharacterDefaultStageName, m_CharacterImage);
    context->SetForceReload(true);
    context->SetAnimationOrNodeName(m_VessaAnimationName);
    // OnOpen has already stopped game time, so the model has to be animated in real time to move
    // at all.
    context->SetUpdateInRealtime(true);
    // Tested before the push: without an asset name m_ModelContext stays null, the container stays
    // hidden and ReleaseCharacter has nothing to pop.
    if (context->ModelAssetName().empty()) {
        Core::DebugUtil::LogOnce(
            "[EventBattleCompleteMenu] The hero row names no model view, so her picture stays "
            "hidden");
        return;
    }
    m_ModelContext = context;
    Director::GetOrCreate<ModelViewer>()->Push(context, Bind(this, &EventBattleCompleteMenu::OnModelLoaded));
}

void EventBattleCompleteMenu::OnModelLoaded() {
    if (m_CharacterContainer) m_CharacterContainer->SetActive(true);
}

// Clears the context after the pop, so SetupCharacter and OnClosed can both call this and each
// context is popped once.
void EventBattleCompleteMenu::ReleaseCharacter() {
    if (!m_ModelContext) return;
    if (const auto viewer = Director::Get<ModelViewer>()) viewer->Pop(m_ModelContext);
    m_ModelContext = nullptr;
}

void EventBattleCompleteMenu::StartStats() {
    // A tap during the message may have shown the statistics already; then no further wait is
    // started.
    if (m_StatsShown) return;
    StartRoutine(StatsAfterDelay());
}

Routine EventBattleCompleteMenu::StatsAfterDelay() {
    // Counts real seconds, since game time is held at 0 while the menu is open.
    co_await WaitRealSeconds(1);
    ShowStats();
}

void EventBattleCompleteMenu::ShowStats() {
    // A tap during the one-second wait gets here first, and the waiting routine follows. The flag
    // keeps the second call from creating the rewards twice.
    if (m_StatsShown) return;
    m_StatsShown = true;
    if (m_PostBattleMessageText) m_PostBattleMessageText->GetSceneObject()->SetActive(false);
    if (m_BattleStatsLayout) m_BattleStatsLayout->SetActive(true);
    // False when a tap brought the statistics up, since OnScreenTapped sets the skip flag before
    // it calls this.
    const bool animate = !m_SkippingAnimation;

    const Ref<Rooms::WaveController> waves = Director::Get<Rooms::WaveController>();
    if (m_BattleStatWaves) {
        m_BattleStatWaves->Initialize(LocUtil::Localize("TXT_EventText_MoonTemple_WavesCompleted"),
                                      Concat(waves ? waves->CurrentWave() : 0), animate);
    }

    // Stays at 1 without zone control, which shows as "+0%" and leaves the points as they are.
    float multiplier = 1;
    Ref<EventComponentZoneControlController> zoneControl;
    if (const Ref<BattleContext> context = RunContext();
        context && context->TryGetEventComponentController(zoneControl))
        multiplier = zoneControl->CurrentWaveMultiplier();
    if (m_BattleStatMultiplier) {
        // Shows the bonus over 1 as a whole percentage and cuts the fraction off: 1.5 gives
        // "+50%", and 1.125 gives 12.5 and so "+12%".
        const auto percent = static_cast<int64_t>((multiplier - 1) * 100);
        m_BattleStatMultiplier->Initialize(LocUtil::Localize("TXT_EventText_MoonTemple_WaveMultiplier"),
                                           Concat("+", percent, "%"), animate);
    }

    // The float product goes to the log alone; the number on screen is the integer that
    // MultiplyPoints returns.
    const float modifiedPoints = multiplier * static_cast<float>(m_EventPoints);
    Core::DebugUtil::Log(Concat("float modifiedPoints: ", modifiedPoints));
    const int32_t truncated = EventComponentZoneControlController::MultiplyPoints(multiplier, m_EventPoints);
    Core::DebugUtil::Log(Concat("int modifiedPoints: ", truncated));

    if (m_BattleStatePoints) {
        Ref<engine::Sprite> icon;
        const Ref<EventState> iconEvent = m_EventController ? m_EventController->Event() : nullptr;
        if (iconEvent && iconEvent->PrimaryVisData())
            icon = SpriteUtil::GetSprite(iconEvent->PrimaryVisData()->SecondaryImage());
        // The plain points are set first and the multiplied ones then replace them, so the player
        // sees the bonus being applied.
        m_BattleStatePoints->Initialize(LocUtil::Localize("TXT_EventText_MoonTemple_ZonePoints"), Concat(m_EventPoints),
                                        animate, icon);
        m_BattleStatePoints->AnimateNewStatText(Concat(truncated));
    }

    ShowRewards();
    SortRewards();
}

// Makes one copy of the template for each item gained. It does not clear m_RewardItems itself but
// relies on OnOpen having emptied the list and on m_StatsShown letting it run once per opening.
void EventBattleCompleteMenu::ShowRewards() {
    if (m_RewardsPanel) m_RewardsPanel->SetActive(true);
    Inventory rewards;
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (const Ref<BattleResult> result = battle ? battle->Result() : nullptr)
        result->GetFilteredTransactionDeltas(rewards, UNLISTED_SOURCES);
    // Without a content rect the copies go next to the template, under its own parent.
    const Ref<engine::Transform> parent = m_RewardsContent       ? Ref<engine::Transform>(m_RewardsContent)
                                          : m_RewardItemTemplate ? m_RewardItemTemplate->GetTransform()->Parent()
                                                                 : nullptr;
    for (const auto& [id, quantity] : rewards) {
        // A delta of 0 or a net loss is no reward, so the list starts at a quantity of 1.
        if (quantity < 1) continue;
        Ref<ItemData> item;
        // An unknown id costs just its own entry; the remaining rewards are still listed.
        if (!KeyCatalog::TryGetFromCatalog(id, item)) {
            Core::DebugUtil::Warning(Format("Can't find ItemData in ItemCatalog: {0}", id));
            continue;
        }
        if (!m_RewardItemTemplate) continue;
        const Ref<BonusRewardListItem> reward = engine::Instantiate(m_RewardItemTemplate, parent);
        reward->Setup(item, quantity, Bind(this, &EventBattleCompleteMenu::OnRewardClicked));
        m_RewardItems.push_back(reward);
        // Awake switched the template off, so its copy is switched on here, once Setup has filled
        // it.
        reward->GetSceneObject()->SetActive(true);
    }

    if (m_RewardsContent) {
        if (const auto grid = m_RewardsContent->GetSceneObject()->GetComponent<engine::GridLayoutGroup>()) {
            // Uses the number of copies made, not of deltas, so skipped entries do not widen the
            // grid.
            const GridLayout layout =
                GridLayout::For(static_cast<int>(m_RewardItems.size()), m_MaxRewardsPerRow, m_MaxRewardsOnScreen);
            if (layout.ConstraintCount) grid->SetConstraintCount(*layout.ConstraintCount);
            grid->SetChildAlignment(layout.Alignment);
        }
    }
    // On the skip path OnScreenTapped starts the exit delay itself and wants no entry animation.
    if (m_SkippingAnimation) return;
    m_RewardsAnimationController->Play();
    // With the default delay of 2, leaving is possible 4 real seconds after the rewards appear,
    // against 2 after a skip.
    StartExitDelay(m_EnableExitButtonDelay + 2);
}

void EventBattleCompleteMenu::SortRewards() {
    // Being stable, the sort keeps rewards that compare equal in the order in which they were
    // made, also when a tap sorts them again.
    std::stable_sort(
        m_RewardItems.begin(), m_RewardItems.end(),
        [](const Ref<BonusRewardListItem>& a, const Ref<BonusRewardListItem>& b) { return a->CompareTo(*b) < 0; });
    // Carries the list's order over to the scene: moving a, b and c to the end in turn leaves them
    // as a, b, c.
    for (const Ref<BonusRewardListItem>& reward : m_RewardItems) {
        if (m_RewardsContent) reward->GetTransform()->SetParent(m_RewardsContent, false);
        reward->GetTransform()->SetAsLastSibling();
    }
}

void EventBattleCompleteMenu::StartExitDelay(float seconds) {
    StartRoutine(ExitDelay(seconds));
}

Routine EventBattleCompleteMenu::ExitDelay(float seconds) {
    // Remembers its own number so that a newer delay overrules it. On a first opening OnOpen makes
    // the counter 1, ShowRewards starts delay 2 and a tap starts delay 3; when delay 2 runs out it
    // finds 3 and does nothing. Each further tap before the end restarts the wait in the same way.
    const int delay = ++m_ExitDelays;
    co_await WaitRealSeconds(seconds);
    if (delay == m_ExitDelays) m_AnimationCompleted = true;
}

void EventBattleCompleteMenu::OnRewardsAnimationComplete() {
    for (const Ref<BonusRewardListItem>& reward : m_RewardItems) reward->CheckBonuses(false);
}

void EventBattleCompleteMenu::OnScreenTapped() {
    if (!m_AnimationCompleted) {
        // Must be set before ShowStats, which reads it to leave out the animations and the longer
        // exit delay.
        m_SkippingAnimation = true;
        if (!m_StatsShown) ShowStats();
        for (const Ref<EventBattleStat>& stat : {m_BattleStatWaves, m_BattleStatMultiplier, m_BattleStatePoints}) {
            if (stat) stat->StopAnimation();
        }
        m_RewardsAnimationController->Stop();
        SortRewards();
        for (const Ref<BonusRewardListItem>& reward : m_RewardItems) {
            reward->FixScaleAndAlpha();
            reward->CheckBonuses(true);
        }
        // The panels get full alpha by hand, as a fade that was cut short could leave them half
        // transparent.
        SetAlpha(m_RewardsPanel, 1);
        if (m_RewardsController) m_RewardsController->Stop();
        SetAlpha(m_BattleStatsLayout, 1);
        // This tap just skips; leaving takes another one after the delay, so a quick double tap
        // does not close the results unread.
        StartExitDelay(m_EnableExitButtonDelay);
        return;
    }
    DestroyRewardItems();
    // Time is released before the battle is finished, so the hold does not depend on when OnClosed
    // runs.
    m_Pause.End();
    AccountBattle::FinishBattle();
}

void EventBattleCompleteMenu::OnRewardClicked(const Ref<ItemDataListItem>& item) {
    if (!item || !item->GetItemData()) return;
    // One tooltip at a time: a press while one is open is ignored.
    if (MenuManager::Instance()->IsMenuOpen(TypeOf<TooltipOverlayMenu>())) return;
    TooltipData::TryOpenMenu(item->GetItemData(), item->GetTransform(), true);
}

// Empties the list as well, so repeated calls find nothing left to destroy.
void EventBattleCompleteMenu::DestroyRewardItems() {
    for (const Ref<BonusRewardListItem>& reward : m_RewardItems) {
        if (reward) engine::Destroy(reward->GetSceneObject());
    }
    m_RewardItems.clear();
}
