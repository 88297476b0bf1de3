/*
 * Keeps the charge meter of the hero's equipped ultimate and fires the ultimate on a double tap.
 * `OnInitializeUnit` finds the ultimate in the battle's loadout, and without one the component
 * destroys itself. Kills feed `AddPoints`, which also holds off the decay that `Update` applies.
 * `UseUltimate` spends the meter once it has reached the activation points, the ultimate is not
 * running and the pause menu is closed.
 */
#include "combat/abilities/player_ultimate_behaviour.h"

#include <algorithm>
#include <cmath>

#include "act/variables/act_var_behaviour.h"
#include "combat/abilities/double_tap_recognizer.h"
#include "combat/enemies/mob_data.h"
#include "combat/stats/character_intention.h"
#include "combat/units/combat_unit.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "meta/gear/equipped_gear.h"
#include "meta/gear/gear_data.h"
#include "rooms/room_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_message.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(UltimateData) {
    QUOR_FIELDS(m_PointsToActivate, m_MaxPoints, m_DecayRate, m_DecayDelay);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_DebugDefault);
}
QUOR_REGISTER(UltimateDB) {}

QUOR_REGISTER(PlayerUltimateBehaviour) {
    QUOR_FIELDS(m_UltimateActiveVar, m_MaxDoubleTapDuration, m_MaxDoubleTapVariationCentimeters, m_ChargeSpeedScaleStat,
                m_RechargeScaleStat);
}

namespace {

bool IsPauseMenu(const GameMenu& menu) {
    // The pause menu belongs to the battle's menus; it is known here by its class's name.
    const engine::Type* pause = engine::TypeTable::Find("PauseMenu");
    // If no type of that name is registered, no menu counts as the pause menu.
    return pause && menu.GetType().IsA(*pause);
}

} // namespace

// An empty string means valid. The lookup uses the ultimate's own ID, so the relic and its
// ultimate must share one.
std::string UltimateData::OnDataValidate() {
    const Ref<GearData> relic = GearDB::GetOrDefault(ID());
    return relic && relic->Slot() == GearSlot::Relic
               ? std::string()
               : "Ultimate data must have an entry in GearData with the same ID and gear slot Relic";
}

// The meter.

std::string PlayerUltimateBehaviour::GetEquippedUltimateID() const {
    return m_Data ? m_Data->ID() : std::string();
}

// A fraction, not a number out of 100: 30 points of 120 give 0.25. Without data or with a maximum
// of zero it is 0, which avoids the division.
float PlayerUltimateBehaviour::GetPercent() const {
    return m_Data && m_Data->MaxPoints() > 0 ? m_Meter / static_cast<float>(m_Data->MaxPoints()) : 0;
}

// The mark on the scale of `GetPercent` from which the ultimate can be used: 90 points needed of
// 120 give 0.75.
float PlayerUltimateBehaviour::GetAvailablePercent() const {
    return m_Data && m_Data->MaxPoints() > 0
               ? static_cast<float>(m_Data->PointsToActivate()) / static_cast<float>(m_Data->MaxPoints())
               : 0;
}

bool PlayerUltimateBehaviour::IsUltimateActive() const {
    return m_UltimateActiveVar && m_Vars && m_Vars->GetVarFloat(m_UltimateActiveVar) > 0;
}

// The threshold is the activation points, which may lie below the maximum, so a meter that is not
// full can be enough. Decay can make this false again.
bool PlayerUltimateBehaviour::IsUltimateAvailable() const {
    return m_Data && !m_Paused && !IsUltimateActive() && m_Meter >= static_cast<float>(m_Data->PointsToActivate());
}

void PlayerUltimateBehaviour::AddPoints(float points) {
    if (!m_Data || !m_Unit) return;
    const float maximum = static_cast<float>(m_Data->MaxPoints());
    const float gain = points * (1 + m_ChargeSpeedScaleStat.GetValue(m_Unit->Stats()));
    // Only what fits is reported to the battle, so this must be taken before the meter moves. With
    // 90 of 100 points, a call for 20 and a stat of 0.5, the gain is 30, the meter ends at 100 and
    // 10 are reported.
    const float added = std::min(gain, maximum - m_Meter);
    m_Meter = std::clamp(m_Meter + gain, 0.0f, maximum);
    // Each call starts the delay afresh, even one that adds nothing because the meter is full.
    m_DecayDelayTimer = m_Data->DecayDelay();
    if (const Ref<AccountBattle> battle = Director::Get<AccountBattle>()) battle->AddUltimatePoints(added);
}

// Takes a fraction of the maximum: 0.25 of 200 asks for 50 points, which the charge speed stat
// then scales.
void PlayerUltimateBehaviour::AddPercent(float percent) {
    if (m_Data) AddPoints(static_cast<float>(m_Data->MaxPoints()) * percent);
}

void PlayerUltimateBehaviour::UseUltimate() {
    if (!IsUltimateAvailable() || !m_Intention || !m_Intention->AllowAction(LockPriority::UltimateCombatAction)) return;
    m_Intention->Gesture(::Gesture::Ultimate, {0, 0});
    // The meter is set, not lowered by the cost, so points held above the activation threshold are
    // not carried over.
    m_Meter = m_RechargeScaleStat.GetValue(m_Unit->Stats());
    m_IsUltimateFilledMessageSent = false;
    BattleMessage::Route(BattleMessage::Type::UltimateUsed, Ref<PlayerUltimateBehaviour>(this));
}

// Drops a half-finished pair but keeps the recognizer; there is none before initialization or
// while the pause menu is open.
void PlayerUltimateBehaviour::ForgetTaps() {
    if (m_DoubleTap) m_DoubleTap->Reset();
}

void PlayerUltimateBehaviour::SendFilledMessageIfDue() {
    // The flag is cleared only by using the ultimate, so a meter that decays below the threshold
    // and climbs back is not announced twice.
    if (!IsUltimateAvailable() || m_IsUltimateFilledMessageSent) return;
    m_IsUltimateFilledMessageSent = true;
    BattleMessage::Route(BattleMessage::Type::UltimateIsFilled, BattleMessage::UltimateFilledData{});
}

// Life.

Ref<UltimateData> PlayerUltimateBehaviour::FindEquippedUltimate() {
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    // Without a battle, a valid context or a loadout, the result is the same as with no ultimate
    // equipped.
    if (!battle || !battle->ContextIsValid() || !battle->Context()->GetLoadout()) return nullptr;
    Ref<UltimateData> data;
    TryGetEquippedUltimateData(battle->Context()->GetLoadout()->Gear(), data);
    return data;
}

void PlayerUltimateBehaviour::OnInitializeUnit(CombatUnit& unit) {
    // A second call would subscribe again, and each kill would then count twice.
    if (m_Initialized) return;
    m_Data = FindEquippedUltimate();
    if (!m_Data) {
        Core::DebugUtil::Log("PlayerUltimateBehaviour.OnInitializeUnit() No ultimate equipped");
        engine::Destroy(Ref<PlayerUltimateBehaviour>(this));
        return;
    }
    m_Unit = &unit;
    m_Initialized = true;
    m_Intention = unit.GetSharedComponent<PlayerCharacterIntention>();
    m_Vars = GetSceneObject()->GetComponent<ActVarBehaviour>();
    m_AllowUpdate = true;
    if (const Ref<Rooms::RoomController> rooms = Director::Get<Rooms::RoomController>())
        rooms->RegisterControllable(this);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::OnUnitKilled,
                                       Bind(this, &PlayerUltimateBehaviour::OnUnitKilled));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Opened, Bind(this, &PlayerUltimateBehaviour::OnMenuOpened));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Closed, Bind(this, &PlayerUltimateBehaviour::OnMenuClosed));
    RegisterDoubleTap();
}

// A new recognizer knows no earlier tap, so a pair cannot span the time it was gone.
void PlayerUltimateBehaviour::RegisterDoubleTap() {
    m_DoubleTap = New<DoubleTapRecognizer>(m_MaxDoubleTapDuration, m_MaxDoubleTapVariationCentimeters,
                                           Bind(this, &PlayerUltimateBehaviour::OnDoubleTapRecognized));
}

void PlayerUltimateBehaviour::OnDoubleTapRecognized(Vector2 startPosition) {
    // The place tested is where the first tap began; a pair that starts where input is to be
    // ignored does nothing.
    if (!Core::UI::InterceptInputBehaviour::IgnoreInput(startPosition)) UseUltimate();
}

void PlayerUltimateBehaviour::Update() {
    // Taps count on their own clock, whatever the room is doing.
    if (m_DoubleTap) m_DoubleTap->Update();
    if (!m_AllowUpdate || !m_Unit || !m_Intention || !m_Vars || !m_Data) return;
    if (QuorDebugOptions::InfiniteUlt.IsSet()) {
        // True for the first fifteenth of a second in every two. Each frame in that window asks
        // for a fifth of the maximum, about four frames at 60 per second; the other frames add 0,
        // which still renews the decay delay.
        const bool refill = std::fmod(engine::Time::Elapsed(), 2.0) < 1.0 / 15.0;
        AddPoints(refill ? static_cast<float>(m_Data->MaxPoints()) / 5 : 0);
    }
    if (m_DecayDelayTimer > 0) {
        m_DecayDelayTimer -= engine::Time::DeltaTime();
        return;
    }
    // The rate is in points per second of game time: 3 points at 60 frames per second take 0.05 a
    // frame, down to zero at the lowest.
    m_Meter = std::clamp(m_Meter - m_Data->DecayRate() * engine::Time::DeltaTime(), 0.0f,
                         static_cast<float>(m_Data->MaxPoints()));
    SendFilledMessageIfDue();
}

// Who made the kill is not asked: a dead mob of another team counts. Units without a team, those
// of the hero's own and those whose data is not a mob's give nothing, nor does a kill while the
// ultimate runs.
void PlayerUltimateBehaviour::OnUnitKilled(const Ref<CombatUnit>& unit) {
    if (IsUltimateActive() || !unit || !m_Unit) return;
    const Team team = unit->GetTeam();
    if (team == Team::None || team == m_Unit->GetTeam()) return;
    if (const Ref<MobData> mob = Cast<MobData>(unit->Data())) AddPoints(mob->UltimateValue());
}

void PlayerUltimateBehaviour::OnMenuOpened(const Ref<GameMenu>& menu) {
    if (!menu || !IsPauseMenu(*menu)) return;
    // The flag blocks `UseUltimate` for every caller, while dropping the recognizer also discards
    // a tap already begun.
    m_Paused = true;
    m_DoubleTap = nullptr;
}

void PlayerUltimateBehaviour::OnMenuClosed(const Ref<GameMenu>& menu) {
    if (!menu || !IsPauseMenu(*menu)) return;
    m_Paused = false;
    RegisterDoubleTap();
}

void PlayerUltimateBehaviour::OnDestroy() {
    // The handlers are bound to this object, so they must go before it does. This also runs when
    // no ultimate was found and nothing had been subscribed.
    m_Subscriptions.Clear();
    m_DoubleTap = nullptr;
    // A revive destroys the old hero; her meter must not hear the rooms of the new one.
    if (const Ref<Rooms::RoomController> rooms = Director::Get<Rooms::RoomController>())
        rooms->DeregisterControllable(this);
}
