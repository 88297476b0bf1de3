/*
 * Runs the menus of three NPCs that make the player an offer: a choice of two rewards, a reward
 * paid for with a sacrifice, and a reward unlocked by watching an ad. Each setup clears the click
 * flag, rolls through the NPC, fills the widgets and, when there is a player, records the offer on
 * the battle. A successful choice redeems the reward, shows a toast, hands the outcome on and
 * closes the menu. The click flag is shared by the handlers of a menu, so that one offer is not
 * answered twice.
 */
#include "run/npc/npc_choice_menus.h"

#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_npc_interaction.h"
#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/stats/stat_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/build_config.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/game_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/display/item_dispenser_display_summary.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_menu_widgets.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "store/ads/ad_key_data.h"

QUOR_REGISTER(NpcOfferMenu) {
    type.Abstract();
    QUOR_FIELDS(m_ToastDuration);
}

QUOR_REGISTER(NpcAngelMenu) {
    QUOR_FIELDS(m_CurrentHealthText, m_MaxHealthText, m_LeftWidget, m_RightWidget, m_SpinDelay, m_HealthBar,
                m_ArmourBar);
}

QUOR_REGISTER(NpcDemonMenu) {
    QUOR_FIELDS(m_HealthBeforeText, m_HealthAfterText, m_BlessingWidget, m_SacrificeWidget, m_AcceptButton,
                m_RejectButton);
}

QUOR_REGISTER(NpcMasterMenu) {
    QUOR_FIELDS(m_RewardWidget, m_AdButtonToggleWidget, m_RejectButton);
}

namespace {

using Source = NpcReward::AnalyticsSourceNpc;

// A player without a health component counts as no player, so callers that got one may use
// GetHealth without another check.
Ref<CombatUnit> MainPlayer() {
    Ref<CombatUnit> player;
    return GameUtil::TryGetMainPlayer(player) && player->GetHealth() ? player : nullptr;
}

Ref<AdBattleAnalyticsSpecialContext> BattleAdContext() {
    const auto battle = Director::Get<AccountBattle>();
    const auto context = battle ? battle->Context() : nullptr;
    // Placeholders stand in when no battle is running, so the ad request can still be built.
    return New<AdBattleAnalyticsSpecialContext>(
        context ? context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent) : "na",
        context ? context->Chapter() : std::string(), context ? context->CompletedRoomIndex() : 0, "");
}

} // namespace

// Stores the player's health and one interaction per offered reward on the battle, before any
// choice is made. Without a player or a battle nothing is recorded.
void NpcOfferMenu::RecordOffer(const std::vector<Ref<NpcReward>>& offered) const {
    const auto player = MainPlayer();
    const auto battle = Director::Get<AccountBattle>();
    if (!player || !battle) return;
    battle->CacheHealthBeforeNpcChoice(player->GetHealth()->GetCurrentHealth());
    std::vector<Ref<AnalyticsNpcInteraction>> interactions;
    for (const auto& reward : offered) {
        if (!reward) continue;
        // No interaction may come back for a reward; such rewards are left out of the list.
        if (auto interaction =
                AnalyticsNpcInteraction::GetNewInteraction(*reward, m_Npc->EncounterDataID(), m_Npc->DataID(), false))
            interactions.push_back(std::move(interaction));
    }
    battle->CacheNpcChoice(m_Npc->DataID(), interactions);
}

Ref<NpcReward> NpcOfferMenu::RewardOf(const Ref<ItemDispenserDisplaySummaryEntry>& entry) const {
    Ref<NpcReward> reward;
    // Works just for entries of the current roll, since the NPC searches its latest result. A null
    // entry or an unknown source gives null.
    if (entry) m_Npc->TryGetRewardFromSource(entry->Source, reward);
    return reward;
}

// Rolls anew and insists on a single reward. It also refreshes m_DisplaySummary, so callers must
// run it before they read entry 0 for their widget.
Ref<NpcReward> NpcOfferMenu::RollOneReward() {
    m_Npc->PopulateRewardData();
    m_DisplaySummary = m_Npc->GetDisplaySummary();
    // A missing summary is reported as a count of 0.
    if (!m_DisplaySummary || m_DisplaySummary->Count() != 1) {
        throw engine::InvalidOperationException(Format("Wrong count in display. Have {0}, expect {1}",
                                                       m_DisplaySummary ? m_DisplaySummary->Count() : 0, 1));
    }
    auto reward = RewardOf(m_DisplaySummary->GetEntry(0));
    if (!reward) throw engine::InvalidOperationException("Can't find reward source somehow?!");
    return reward;
}

// Angel.

void NpcAngelMenu::Roll() {
    m_Npc->PopulateRewardData();
    // The rolled sources and the display entries are counted separately, because the summary is a
    // different object built from the roll. Both must match before SetupInternal reads entries 0
    // and 1 without checking.
    if (m_Npc->SourceCount() != RewardCount) {
        throw engine::InvalidOperationException(Format(
            "Angel Menu received EncounterData with {0}, but requires exactly {1}", m_Npc->SourceCount(), RewardCount));
    }
    m_DisplaySummary = m_Npc->GetDisplaySummary();
    if (!m_DisplaySummary || m_DisplaySummary->Count() != RewardCount) {
        throw engine::InvalidOperationException(Format("Angel Menu has {0} rolls, but requires exactly {1}",
                                                       m_DisplaySummary ? m_DisplaySummary->Count() : 0, RewardCount));
    }
}

void NpcAngelMenu::SetupInternal() {
    m_Clicked = false;
    Roll();
    const auto& left = m_DisplaySummary->GetEntry(0);
    const auto& right = m_DisplaySummary->GetEntry(1);
    if (m_LeftWidget) {
        m_LeftWidget->Setup(left, Bind(this, &NpcAngelMenu::OnRewardClicked));
        // The reveals are staggered: a spin delay of 0.5 starts the left widget with 0.5 and the
        // right one with 1.
        m_LeftWidget->StartAnimation(m_SpinDelay);
    }
    if (m_RightWidget) {
        m_RightWidget->Setup(right, Bind(this, &NpcAngelMenu::OnRewardClicked));
        m_RightWidget->StartAnimation(m_SpinDelay * 2);
    }
    // The widgets are usable without a player, but the rest needs one: ShowHealth reads the
    // player's health without a check.
    if (!MainPlayer()) return;
    std::vector<Ref<NpcReward>> offered;
    for (const auto& [entry, missing] : {std::pair{left, "Could't get reward for left source: "},
                                         std::pair{right, "Could't get reward for right source: "}}) {
        // A reward that cannot be found is logged and left out, so the other one is still
        // recorded.
        if (auto reward = RewardOf(entry)) {
            offered.push_back(std::move(reward));
        } else {
            engine::Log::Error(Concat(missing, entry->VisData->LocalizedName()));
        }
    }
    RecordOffer(offered);
    ShowHealth();
}

// Call this just after MainPlayer has returned a player.
void NpcAngelMenu::ShowHealth() {
    const auto player = MainPlayer();
    const HealthBehaviour& health = *player->GetHealth();
    if (m_CurrentHealthText)
        m_CurrentHealthText->SetText(engine::ToString(engine::RoundToInt(health.GetCurrentHealth())));
    if (m_MaxHealthText) m_MaxHealthText->SetText(engine::ToString(engine::ToInt(health.GetMaxHealth())));
    if (m_HealthBar) m_HealthBar->SetFillAmount(health.GetPercent());
    if (m_ArmourBar) m_ArmourBar->SetFillAmount(health.GetArmourPercent());
}

void NpcAngelMenu::OnRewardClicked(const Ref<ItemDispenserDisplaySummaryEntry>& entry) {
    const auto reward = PullReward(entry);
    if (!reward) return;
    // PullReward has already redeemed the reward here, while its source was still Undefined, which
    // makes an ordinary add transaction. The mark is set in time for the outcome.
    reward->SetAnalyticsSource(Source::Angel);
    HandOutcome(reward);
    CloseMenu();
}

// Redeems the reward behind an entry, at most once per offer. Null tells the caller to stop:
// either the offer was already taken, or FailEncounter has been called.
Ref<NpcReward> NpcAngelMenu::PullReward(const Ref<ItemDispenserDisplaySummaryEntry>& entry) {
    if (m_Clicked) {
        engine::Log::Error("Already clicked me!");
        return nullptr;
    }
    const auto reward = RewardOf(entry);
    if (!reward) {
        FailEncounter("Can't find reward?!");
        return nullptr;
    }
    if (!m_Npc->TryRedeemReward(*reward)) {
        FailEncounter("Can't redeem reward?!");
        return nullptr;
    }
    // Set after the redemption has succeeded, so a failed attempt does not count as a choice.
    m_Clicked = true;
    Toast(*reward, m_ToastDuration);
    return reward;
}

Ref<NpcReward> NpcAngelMenu::GetRandomNPCRewardInternal() {
    // Release builds never pick a reward this way.
    if (Core::BuildConfig::Current().IsRelease) return nullptr;
    Roll();
    // PullReward refuses while the flag is set, so it is cleared for the fresh roll. The reward is
    // redeemed and returned, but no outcome is handed on and the menu is not closed here.
    m_Clicked = false;
    return PullReward(m_DisplaySummary->GetEntry(engine::Random::Range(0, RewardCount)));
}

// Demon.

void NpcDemonMenu::OnInitialize() {
    NpcOfferMenu::OnInitialize();
    if (m_AcceptButton) m_AcceptButton->Clicked += Bind(this, &NpcDemonMenu::OnAcceptButtonClicked);
    if (m_RejectButton) m_RejectButton->Clicked += Bind(this, &NpcDemonMenu::OnRejectButtonClicked);
}

void NpcDemonMenu::SetupInternal() {
    m_Clicked = false;
    // Cleared before the roll, which can throw. The accept handler then finds no reward instead of
    // the one from the previous offer.
    m_SelectedReward = nullptr;
    m_SelectedReward = RollOneReward();
    // Marked before RecordOffer passes the reward to analytics.
    m_SelectedReward->SetAnalyticsSource(Source::Demon);

    Inventory cost;
    // A free offer is refused, because this menu always shows a sacrifice.
    if (!m_Npc->TryGetCost(cost)) {
        throw engine::InvalidOperationException(
            Concat("No cost. This is not supported. Encounter: '", m_Npc->EncounterDataID(), "'"));
    }
    Ref<AbilityData> sacrifice;
    for (const auto& [id, quantity] : cost) {
        // The first ability found is the one shown and previewed. Redemption works from the NPC's
        // full cost and not from this choice.
        if (AbilityDB::TryGet(id, sacrifice)) break;
    }
    if (!sacrifice) {
        std::string costText;
        // Lists the cost for the error message, for example "KeyA x2, KeyB x1".
        for (const auto& [id, quantity] : cost) costText += Concat(costText.empty() ? "" : ", ", id, " x", quantity);
        throw engine::InvalidOperationException(
            Format("DemonMenu currently only handles Costs of type Ability. Received: {0}, encounter: '{1}'", costText,
                   m_Npc->EncounterDataID()));
    }

    if (m_BlessingWidget) {
        m_BlessingWidget->Setup(m_DisplaySummary->GetEntry(0), nullptr);
        m_BlessingWidget->StartAnimation(0.35f);
    }
    if (m_SacrificeWidget) {
        // The sacrifice comes from the cost and not from the roll, so its entry is built by hand
        // with no source. Neither widget gets a click callback, because the accept and reject
        // buttons decide.
        m_SacrificeWidget->Setup(
            New<ItemDispenserDisplaySummaryEntry>(nullptr, sacrifice, MinMax(1), nullptr, sacrifice), nullptr);
        m_SacrificeWidget->StartAnimation(0.7f);
    }
    const auto player = MainPlayer();
    if (!player) return;
    RecordOffer({m_SelectedReward});
    // The preview is worked out before the player decides, so the value cached on the battle is
    // what accepting would lead to, even if the offer is then rejected.
    const float after = PreviewHealthAfter(sacrifice->ID());
    if (const auto battle = Director::Get<AccountBattle>()) battle->CacheHealthAfterNpcChoice(after);
    if (m_HealthBeforeText)
        m_HealthBeforeText->SetText(engine::ToString(engine::ToInt(player->GetHealth()->GetMaxHealth())));
    if (m_HealthAfterText) m_HealthAfterText->SetText(engine::ToString(engine::ToInt(after)));
}

// Works out the HP stat the player would have with the sacrifice ability, without giving it. The
// changes go to a copy of the applied stats, so the real ones stay untouched. The ability's own
// stats are applied first, then the stat modifiers among its upgrades. Returns 0 when the player,
// the stats or the ability cannot be found.
float NpcDemonMenu::PreviewHealthAfter(const std::string& sacrificeAbilityID) {
    const auto player = MainPlayer();
    Ref<AbilityData> ability;
    if (!player || !player->Stats() || !AbilityDB::TryGet(sacrificeAbilityID, ability)) return 0;
    const Ref<AppliedStats> copy = player->Stats()->Copy();
    if (const auto stats = ability->Stats()) stats->ApplyTo(*copy, AppliedStatMod::ModSource::Ability);
    const auto loader = Director::Get<Services::AbilityLoader>();
    for (const std::string& name : ability->GetAbilities()) {
        Ref<SOAbilityUpgrade> asset;
        // Upgrades that cannot be loaded are skipped, so the preview leaves out their effect.
        if (!loader || !loader->TryGet(name, asset)) continue;
        // Other kinds of upgrade change nothing in the preview.
        if (const auto modifier = Cast<SOAbilityModifyStat>(asset)) modifier->Apply(*copy);
    }
    return copy->GetFloat(CoreUnitStat::HP);
}

void NpcDemonMenu::OnAcceptButtonClicked() {
    const auto reward = PullReward();
    // The returned reward is m_SelectedReward itself; null means that nothing was redeemed now and
    // the menu must not be closed from here.
    if (!reward) return;
    HandOutcome(m_SelectedReward);
    CloseMenu();
}

Ref<NpcReward> NpcDemonMenu::PullReward() {
    if (m_Clicked) {
        engine::Log::Info("Already clicked!");
        return nullptr;
    }
    // The reward was fixed during setup, so it needs no lookup. Redeeming it also charges the
    // cost, which gives the player the sacrifice ability.
    if (!m_SelectedReward || !m_Npc->TryRedeemReward(*m_SelectedReward)) {
        FailEncounter("Couldn't redeem reward?!");
        return nullptr;
    }
    m_Clicked = true;
    Toast(*m_SelectedReward, m_ToastDuration);
    return m_SelectedReward;
}

void NpcDemonMenu::OnRejectButtonClicked() {
    if (m_Clicked) {
        engine::Log::Info("Already clicked!");
        return;
    }
    m_Clicked = true;
    // Rewards start out as selected, so a refusal has to be marked before the outcome is handed
    // on. Nothing is redeemed, so the sacrifice is not given either.
    if (m_SelectedReward) m_SelectedReward->SetSelected(false);
    HandOutcome(m_SelectedReward);
    CloseMenu();
}

// Master.

void NpcMasterMenu::OnInitialize() {
    NpcOfferMenu::OnInitialize();
    if (m_RejectButton) m_RejectButton->Clicked += Bind(this, &NpcMasterMenu::OnRejectButtonClicked);
}

void NpcMasterMenu::SetupInternal() {
    m_SelectedReward = nullptr;
    // The ad button needs the dispenser that just the master row has, so another row type stops
    // the setup.
    if (!m_Npc->TryGetEncounterData(m_NPCEncounterDataMaster)) {
        throw engine::InvalidOperationException(
            Concat("Wrong Data type on ", GetSceneObject()->Name(), ". Data expected: NpcEncounterDataMaster"));
    }
    if (m_AdButtonToggleWidget) {
        m_AdButtonToggleWidget->GetSceneObject()->SetActive(true);
        // Watching the ad is how this offer is accepted: success redeems the reward, and failure
        // closes the menu with no outcome.
        m_AdButtonToggleWidget->Initialize(AdTransactionRequest::CreateAdTransactionRequest(
            m_NPCEncounterDataMaster->AdRewardDispenser(), BattleAdContext(),
            Bind(this, &NpcMasterMenu::OnAdTransactionSuccess), Bind(this, &NpcMasterMenu::OnAdWatchFailure), nullptr));
    }
    m_Clicked = false;
    m_SelectedReward = RollOneReward();
    if (m_RewardWidget) {
        m_RewardWidget->Setup(m_DisplaySummary->GetEntry(0), nullptr);
        m_RewardWidget->StartAnimation(0.35f);
    }
    if (!MainPlayer()) return;
    RecordOffer({m_SelectedReward});
    SetupAdLimit(AdKeyData::Master());
}

void NpcMasterMenu::OnAdTransactionSuccess(const Inventory&) {
    if (m_Clicked) return;
    // Set before redeeming, unlike in the other menus, so a repeated success callback or a press
    // on reject does nothing from here on.
    m_Clicked = true;
    if (m_AdButtonToggleWidget) m_AdButtonToggleWidget->SetActive(false);
    // The reward is the local roll; the server's grant paid for it.
    if (!m_SelectedReward || !m_Npc->TryRedeemReward(*m_SelectedReward))
        return FailEncounter("Couldn't redeem reward?!");
    Toast(*m_SelectedReward, m_ToastDuration);
    // Set after redeeming, which needs no mark for this source, and before the outcome is handed
    // on.
    m_SelectedReward->SetAnalyticsSource(Source::Master);
    HandOutcome(m_SelectedReward);
    CloseMenu();
}

void NpcMasterMenu::OnAdWatchFailure() {
    engine::Log::Warning("Failed to watch Ad for Master");
    // A failed ad uses up the offer, so a later press on reject is ignored.
    m_Clicked = true;
    HandOutcome(nullptr);
    CloseMenu();
}

void NpcMasterMenu::OnRejectButtonClicked() {
    if (m_Clicked) {
        engine::Log::Info("Already clicked!");
        return;
    }
    m_Clicked = true;
    // A refusal hands on no reward at all, where the demon's menu hands on its reward marked as
    // declined.
    HandOutcome(nullptr);
    CloseMenu();
}
