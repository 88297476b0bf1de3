/*
 * Drives ability upgrades from battle messages, revives and frame updates. The event bases
 * subscribe in OnInitialize, filter each message by room, unit or chance, and call a virtual hook
 * in which the concrete kinds apply a hit, push a process, charge the ultimate or change a stat.
 * Scaled values are read through Stats() at the moment of use, not stored at initialisation. The
 * set forwards its whole life cycle to its members, so they must be initialised before they are
 * updated or terminated.
 */
#include "combat/abilities/upgrades/event_upgrades.h"

#include <cmath>

#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/player_ultimate_behaviour.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_ENUM(SOAbilityOnRoomActiveUltFill::FillType, Percent, Points);
QUOR_ENUM(SOAbilityReviveConsumable::State, None, AlreadyUsed, Used);

QUOR_REGISTER(SOAbilityOnRoomActive) {
    type.Abstract();
    QUOR_FIELDS(m_Chance);
}
QUOR_REGISTER(SOAbilityOnRoomComplete) {
    type.Abstract();
}
QUOR_REGISTER(SOAbilityOnRoomActiveAndComplete) {
    type.Abstract();
}
QUOR_REGISTER(SOAbilityOnWaveComplete) {
    type.Abstract();
}
QUOR_REGISTER(SOAbilityOnLevelUp) {
    type.Abstract();
    QUOR_FIELDS(m_Chance);
}
QUOR_REGISTER(SOAbilityOnRevive) {
    type.Abstract();
}
QUOR_REGISTER(SOAbilityOnRoomActiveHit) {
    QUOR_FIELDS(m_Hit);
}
QUOR_REGISTER(SOAbilityOnRoomActiveProc) {
    QUOR_FIELDS(m_Process);
}
QUOR_REGISTER(SOAbilityOnRoomActiveUltFill) {
    QUOR_FIELDS(m_Fill, m_FillValue);
}
QUOR_REGISTER(SOAbilityOnLevelUpHit) {
    QUOR_FIELDS(m_Hit);
}
QUOR_REGISTER(SOAbilityOnReviveHit) {
    QUOR_FIELDS(m_Hit);
}
QUOR_REGISTER(SOAbilityOnReviveAddUltimate) {
    QUOR_FIELDS(m_UltimatePercent);
}
QUOR_REGISTER(SOAbilityOnReviveModifyStat) {
    QUOR_FIELDS(m_ModifierValue, m_Modifier, m_Stat);
}
QUOR_REGISTER(SOAbilityOnReviveSetMaxHP) {}
QUOR_REGISTER(SOAbilityReviveConsumable) {
    QUOR_FIELDS(m_ActNodeName);
}
QUOR_REGISTER(SOAbilityApplyHit) {
    QUOR_FIELDS(m_HitData);
}
QUOR_REGISTER(SOAbilityPeriodicProcess) {
    QUOR_FIELDS(m_Period, m_Process);
}
QUOR_REGISTER(SOAbilityLootModCurrency) {
    QUOR_FIELDS(m_ItemID, m_ModifierValue);
}
QUOR_REGISTER(SOAbilitySet) {
    QUOR_FIELDS(abilities);
}

namespace {

/// A state of a room past the first, the one where the hero arrives.
bool IsLaterRoom(const BattleMessage::RoomStateChangedData& data, RoomStates state) {
    return data.State == state && data.Index != 0;
}

// Null when the unit has no such component, so callers test the result.
Ref<PlayerUltimateBehaviour> UltimateOf(const CombatUnit& unit) {
    return unit.GetSceneObject()->GetComponent<PlayerUltimateBehaviour>();
}

int ReviveCount() {
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    // A missing battle or result counts as no revive yet.
    return battle && battle->Result() ? battle->Result()->ReviveCount : 0;
}

} // namespace

// Event bases.

void SOAbilityOnRoomActive::OnInitialize() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &SOAbilityOnRoomActive::OnRoomStateChanged));
}

void SOAbilityOnRoomActive::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (!IsLaterRoom(data, RoomStates::Active) || !Unit()) return;
    // The draw passes up to and including the chance: at 0.25, a draw of 0.25 acts and one of 0.3
    // does not.
    if (m_Chance.GetValue(Stats()) >= engine::Random::Value()) OnRoomActive();
}

void SOAbilityOnRoomComplete::OnInitialize() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &SOAbilityOnRoomComplete::OnRoomStateChanged));
}

void SOAbilityOnRoomComplete::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (!Unit()) return;
    // A message carries a single state, so at most one of the two hooks runs for it.
    if (IsLaterRoom(data, RoomStates::Complete)) OnRoomComplete();
    if (IsLaterRoom(data, RoomStates::Active)) OnRoomActive();
}

void SOAbilityOnWaveComplete::OnInitialize() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::WaveComplete,
                                       Bind(this, [this](const BattleMessage::WaveCompleteData&) {
                                           if (Unit()) OnWaveComplete();
                                       }));
}

void SOAbilityOnLevelUp::OnInitialize() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::OnAbiltiesRolled,
                                       Bind(this, [this](const BattleMessage::AbiltiesRolledData&) {
                                           if (Unit() && m_Chance.GetValue(Stats()) >= engine::Random::Value())
                                               OnLevelUp();
                                       }));
}

// Kinds.

void SOAbilityOnRoomActiveProc::OnRoomActive() {
    // The unit is not tested here because OnRoomStateChanged has already returned if there is
    // none.
    if (m_Process && Unit()->Processor()) Unit()->Processor()->PushProcess(HitContext(*Unit()), m_Process);
}

void SOAbilityOnRoomActiveUltFill::OnRoomActive() {
    const Ref<PlayerUltimateBehaviour> ultimate = UltimateOf(*Unit());
    if (!ultimate) return;
    const float value = m_FillValue.GetValue(Stats());
    // The same number means different things by type: 1 asks for a single point, or for the whole
    // maximum as a percent.
    m_Fill == FillType::Points ? ultimate->AddPoints(value) : ultimate->AddPercent(value);
}

void SOAbilityOnReviveAddUltimate::OnReviveInternal() {
    if (const Ref<PlayerUltimateBehaviour> ultimate = UltimateOf(*Unit()))
        ultimate->AddPercent(m_UltimatePercent.GetValue(Stats()));
}

void SOAbilityOnReviveModifyStat::OnReviveInternal() {
    if (!m_Stat || !Stats()) return;
    Stats()->ModifyStat(*m_Stat, m_Modifier, m_ModifierValue.GetValue(Stats()), AppliedStatMod::ModSource::Ability);
}

void SOAbilityOnReviveSetMaxHP::OnReviveInternal() {
    // The stat change has to come first, so that the refresh of the maximum health sees the new
    // value.
    SOAbilityOnReviveModifyStat::OnReviveInternal();
    RefreshMaxHealth(*Unit());
}

SOAbilityReviveConsumable::State SOAbilityReviveConsumable::TryRevive() {
    Ref<SOAbilityReviveConsumable> consumable;
    // Only the presence of the upgrade matters; the object found is not used any further.
    if (!AbilityCollectionBehaviour::TryGetMainPlayAbility(consumable)) return State::None;
    if (ReviveCount() > 0) return State::AlreadyUsed;
    // This announces the revive but does not raise the count itself. Until the count goes up,
    // another call would get past the check above and announce again.
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    return State::Used;
}

void SOAbilityReviveConsumable::OnReviveInternal() {
    // Plays the node for the first revive of the run only, which relies on the count having been
    // raised before OnRevive is called. A count of 0 or 2 plays nothing.
    if (ReviveCount() != 1 || m_ActNodeName.empty()) return;
    if (const Ref<AnimTreeBehaviour>& anim = Unit()->GetAnimController()) anim->PlayNode(m_ActNodeName);
}

void SOAbilityApplyHit::OnInitialize() {
    if (ResumedRun()) {
        Core::DebugUtil::Log(AbilityID(), ".OnInitialize - ", AbilityID(),
                             " was not Applied because the Run was Resumed, returning..");
        return;
    }
    ApplyHitToSelf(m_HitData);
}

void SOAbilityPeriodicProcess::OnUpdate() {
    if (!Unit() || !m_Process || !Unit()->Processor()) return;
    // The timer stands still while the pushed process is active, so the period runs from its end:
    // with a period of 10 and a process of 3 seconds, pushes are about 13 seconds apart.
    if (m_ActiveProcess && m_ActiveProcess->IsActive()) return;
    m_Timer -= engine::Time::DeltaTime();
    if (m_Timer > 0) return;
    m_ActiveProcess = Unit()->Processor()->PushProcess(HitContext(*Unit()), m_Process);
    // The period is read anew at each push, so a stat change affects the next wait and not the one
    // under way.
    m_Timer = m_Period.GetValue(Stats());
}

std::string SOAbilityLootModCurrency::ItemID() const {
    return m_ItemID.GetValue(Stats());
}

float SOAbilityLootModCurrency::ModifierValue() const {
    return m_ModifierValue.GetValue(Stats());
}

void SOAbilityLootModCurrency::OnInitialize() {
    // Before every other listener, so that what they report includes the bonus.
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::PostProccessBattleRewards,
                                       Bind(this, &SOAbilityLootModCurrency::OnPostProcessRewards),
                                       BattleMessage::CompletePriority::First);
}

void SOAbilityLootModCurrency::OnPostProcessRewards(BattleMessage::PostProcessBattleRewardData& data) {
    const std::string id = ItemID();
    const int64_t count = data.Rewards.Quantity(id);
    if (count == 0) return;
    // The count is already in the rewards, so only the difference is added: with a modifier of
    // 0.2, a count of 50 scales to 60 and 10 is added. Rounding to the nearest whole means that a
    // count of 2 scales to 2.4 and gains nothing.
    const int64_t scaled = engine::RoundToInt64((ModifierValue() + 1) * static_cast<double>(count));
    data.Rewards.Increase(id, scaled - count);
}

void SOAbilitySet::OnInitialize() {
    // Each member gets a copy of its own, as the collection gives every upgrade.
    for (Ref<SOAbilityUpgrade>& member : abilities) {
        if (!member) continue;
        // The loop variable is a reference, so the copy takes the slot in the list. OnUpdate and
        // OnTerminate therefore reach the copies, and the destroy there never hits the source
        // object.
        member = engine::Instantiate(member);
        // Members share the set's ability id and its resumed flag, so an SOAbilityApplyHit inside
        // a set also skips its hit on a resumed run.
        member->Initialize(*Unit(), AbilityID(), ResumedRun());
    }
}

void SOAbilitySet::OnTerminate() {
    for (const Ref<SOAbilityUpgrade>& member : abilities) {
        if (!member) continue;
        // Terminate comes before the destroy so that a member can drop its message subscriptions
        // while it still exists.
        member->Terminate();
        engine::Destroy(member);
    }
}

void SOAbilitySet::OnUpdate() {
    for (const Ref<SOAbilityUpgrade>& member : abilities) {
        if (member) member->Update();
    }
}
