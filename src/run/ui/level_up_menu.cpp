/*
 * Runs one choice of an ability, from opening to FinishLevelUp. OnOpenInternal holds the time
 * scale and calls DealCards, which takes the stored offer or rolls a new one and locks picking for
 * a while; Update lifts that lock. A card's press ends in OnAbilityClicked, the continue button
 * serves a deal with no cards, and a rewarded ad leads to OnReroll, which deals afresh. The
 * current roll type says under which heading a choice is recorded, so it changes only after the
 * old deal has been written down.
 */
#include "run/ui/level_up_menu.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_contexts.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/time/time_scale_manager.h"
#include "engine/anim/animator.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "fx/music/music_manager.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/ui/battle_experience_manager.h"
#include "run/ui/upgrade_widget.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(LevelUpMenuData) {
    QUOR_FIELDS(Free);
}

QUOR_REGISTER(LevelUpMenu) {
    QUOR_FIELDS(m_LevelUpTextContainer, m_FreeTextContainer, m_NextLevelText, m_ContinueButton, m_ToastDuration,
                m_BlockSelectionInterval, m_BlockerPanel, m_AdButtonToggleWidget, m_Upgrades, m_CardAnimator);
}

void LevelUpMenu::Awake() {
    BattleBaseMenu::Awake();
    if (m_ContinueButton) m_ContinueButton->Clicked += Bind(this, &LevelUpMenu::OnContinueButtonClicked);
}

void LevelUpMenu::OnOpenInternal(const Ref<LevelUpMenuData>& menuData) {
    // Missing menu data counts as a level-up.
    const bool free = menuData && menuData->Free;
    m_Free = free;
    m_Pause.Start(0, false);
    if (const auto music = Director::Get<MusicManager>()) music->PlayOneShot("mus_clear");
    m_AllowSelect = true;
    m_CurrentResultAbilitySelectionRollType = ResultAbilitySelectionDictionary::RollType::LevelUp;
    if (const auto abilities = Director::Get<AbilityManager>()) abilities->ClearAlreadySeenAbilities();
    if (m_LevelUpTextContainer) m_LevelUpTextContainer->SetActive(!free);
    if (m_FreeTextContainer) m_FreeTextContainer->SetActive(free);
    if (m_NextLevelText) m_NextLevelText->SetText(std::to_string(BattleExperienceManager::Instance()->CurrentLevel()));
    ToastOverlayMenu::HideToastsIfAny(true);
    const auto battle = Director::Get<AccountBattle>();
    // Null or an empty list makes DealCards roll; a stored list is dealt without a roll and
    // without the message that announces one.
    DealCards(battle && battle->Result() ? &battle->Result()->LevelUpAbilityIDs() : nullptr);

    m_IsAdRerollAvailable = DecideAdReroll(engine::Random::Value() * 100);
    if (m_AdButtonToggleWidget) {
        m_AdButtonToggleWidget->GetSceneObject()->SetActive(m_IsAdRerollAvailable);
        if (m_IsAdRerollAvailable) {
            const auto context = battle ? battle->Context() : nullptr;
            // The first callback deals again once the reward arrives; the other two lower and
            // raise the blocker panel. Those two touch only the panel, so m_Blocked and its timer
            // still decide whether a pick counts.
            m_AdButtonToggleWidget->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
                ItemDispenserDB::AdReshuffleDispenser(),
                New<AdBattleAnalyticsSpecialContext>(
                    context ? context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent) : "na",
                    context ? context->Chapter() : std::string(), context ? context->CompletedRoomIndex() : 0, ""),
                Bind(this, &LevelUpMenu::OnReroll), Bind(this, [this] { ToggleBlockerPanel(false); }),
                Bind(this, [this] { ToggleBlockerPanel(true); })));
        }
    }
}

bool LevelUpMenu::DecideAdReroll(float draw) {
    if (!FeatureManager::Instance()->IsUnlocked(FeatureTokenData::ReshuffleAbilities())) return false;
    Ref<IItemSet> cost;
    // A dispenser without a cost set skips this test; otherwise the account must hold the whole
    // cost.
    if (const auto dispenser = ItemDispenserDB::AdReshuffleDispenser();
        dispenser && dispenser->TryGetCostItemSet(cost)) {
        Inventory items;
        cost->GetItems(items);
        if (!QuorAccount::Inventory()->HasInventory(items)) return false;
    }
    // The limit and the probability come from the chapter, so without a battle, its context, its
    // result or a known chapter the answer is no.
    const auto battle = Director::Get<AccountBattle>();
    Ref<ChapterData> chapter;
    if (!battle || !battle->Context() || !battle->Result() ||
        !ChapterDataDB::TryGet(battle->Context()->Chapter(), chapter))
        return false;
    // With a limit of 2, a count of 1 goes on to the draw and a count of 2 ends here. With a
    // probability of 30, a draw of 30 passes and 30.5 fails.
    if (battle->Result()->AdReshuffleCount() >= chapter->AdRerollTimesPerRun()) return false;
    return draw <= chapter->AdRerollProbability();
}

void LevelUpMenu::DealCards(const std::vector<std::string>* abilityIDs) {
    // RolledIDs reads this list for the message and for the recorded choices, so a caller that
    // still needs the old deal must read it before coming here.
    m_RolledAbilities.clear();
    if (abilityIDs && !abilityIDs->empty()) {
        // An ability of the stored offer that the table no longer holds is left out.
        for (const std::string& id : *abilityIDs) {
            Ref<AbilityData> ability;
            if (AbilityDB::TryGet(id, ability)) m_RolledAbilities.push_back(ability);
        }
    } else {
        m_RolledAbilities = Director::GetOrCreate<AbilityManager>()->RollChapterAbilities(CountOf(m_Upgrades));
        const auto rolled = New<BattleMessage::AbiltiesRolledData>();
        rolled->AbilityDataIDs = RolledIDs();
        BattleMessage::Route(BattleMessage::Type::OnAbiltiesRolled, rolled);
    }
    // The continue button is the way out when nothing was dealt, as when the table holds none of
    // the stored IDs: that list is not empty, so no roll replaces it.
    if (m_ContinueButton) m_ContinueButton->GetSceneObject()->SetActive(m_RolledAbilities.empty());
    // Each deal starts the lock anew, a reroll too, so a press meant for the old cards cannot take
    // a new one at once.
    m_BlockSelectionTimer = m_BlockSelectionInterval;
    m_Blocked = true;
    ToggleBlockerPanel(true);
    if (m_CardAnimator) m_CardAnimator->SetTrigger("Show");
    // A card without an ability of its own is hidden: a stored offer may have lost some.
    for (size_t i = 0; i < m_Upgrades.size(); ++i) {
        // Abilities fill the cards from the front. If the second of three stored ones is lost, the
        // first and third take cards 0 and 1, and card 2 is hidden.
        const bool dealt = i < m_RolledAbilities.size();
        m_Upgrades[i]->GetSceneObject()->SetActive(dealt);
        if (dealt) m_Upgrades[i]->Initialize(m_RolledAbilities[i], Bind(this, &LevelUpMenu::OnAbilityClicked));
    }
}

std::vector<std::string> LevelUpMenu::RolledIDs() const {
    std::vector<std::string> ids;
    for (const auto& ability : m_RolledAbilities) ids.push_back(ability->ID());
    return ids;
}

void LevelUpMenu::Update() {
    if (!m_Blocked) return;
    // The open menu holds the battle's time scale at 0, so a countdown in scaled time would never
    // end.
    m_BlockSelectionTimer -= engine::Time::UnscaledDeltaTime();
    if (m_BlockSelectionTimer > 0) return;
    m_Blocked = false;
    ToggleBlockerPanel(false);
}

void LevelUpMenu::OnReroll(const Inventory&) {
    if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActiveGOCurrent(false);
    ToggleBlockerPanel(false);
    const auto battle = Director::Get<AccountBattle>();
    if (battle && battle->Result()) {
        // The deal given up is recorded under the roll type it was dealt with, so this comes
        // before the type becomes Ads and before DealCards clears the list.
        battle->AddResultAbilitySelectionChoices(m_CurrentResultAbilitySelectionRollType,
                                                 ResultAbilitySelectionChoice::CreateReroll(RolledIDs()));
        // DecideAdReroll holds this count against the chapter's limit at later openings.
        battle->Result()->AddAdReshuffleCount();
    }
    m_CurrentResultAbilitySelectionRollType = ResultAbilitySelectionDictionary::RollType::Ads;
    DealCards(nullptr);
}

void LevelUpMenu::OnAbilityClicked(const Ref<AbilityData>& ability, const Ref<UpgradeWidget>&) {
    // m_Blocked passes with time, while m_AllowSelect stays false from the first pick until the
    // menu opens again, so a second press adds no second ability.
    if (!m_AllowSelect || m_Blocked || !ability) return;
    m_AllowSelect = false;
    CloseMenu();
    Director::GetOrCreate<AbilityManager>()->AddAbility(ability);
    if (const auto battle = Director::Get<AccountBattle>(); battle && battle->Result()) {
        if (const auto chapter = Director::Get<ChapterDirector>(); m_Free && chapter)
            battle->RecordFreeAbility(chapter->CurrentRoomIndex());
        battle->AddResultAbilitySelectionChoices(
            m_CurrentResultAbilitySelectionRollType,
            ResultAbilitySelectionChoice::CreateFinalRoll(RolledIDs(), {ability->ID()}));
        // A pick without a reroll also gets an entry under Ads: rejected if the ad was on offer,
        // not available if it was not. After a reroll the type is already Ads, and the final roll
        // above is that entry.
        if (m_CurrentResultAbilitySelectionRollType == ResultAbilitySelectionDictionary::RollType::LevelUp)
            battle->AddResultAbilitySelectionChoices(ResultAbilitySelectionDictionary::RollType::Ads,
                                                     m_IsAdRerollAvailable
                                                         ? ResultAbilitySelectionChoice::CreateRejected()
                                                         : ResultAbilitySelectionChoice::CreateNotAvailable());
    }
    BattleExperienceManager::Instance()->FinishLevelUp();
    ToastOverlayMenu::EnqueueToast(
        New<RuntimeToast>(ability->LocalizedName(), ability->LocalizedDescription(), m_ToastDuration));
    ToastOverlayMenu::HideToastsIfAny(false);
}

void LevelUpMenu::ToggleBlockerPanel(bool shown) {
    if (m_BlockerPanel) m_BlockerPanel->SetActive(shown);
}

void LevelUpMenu::OnContinueButtonClicked() {
    // Shares the latch of a pick, so one opening finishes the level-up once, whichever way it is
    // answered. No ability is added and no choice recorded.
    if (!m_AllowSelect) return;
    m_AllowSelect = false;
    CloseMenu();
    BattleExperienceManager::Instance()->FinishLevelUp();
}

void LevelUpMenu::OnClosedInternal() {
    // Ends the hold begun in OnOpenInternal; without this the battle would stay still after the
    // menu is gone.
    m_Pause.End();
    ToastOverlayMenu::HideToastsIfAny(false);
}
