/*
 * Runs a trap from initialisation to destruction. An initialiser fills in the stats and makes the
 * trap's own copies of its effect and trigger; enabling registers the trap for updates once the
 * room is Active or later. Each update asks the trigger whether it fires, starts, updates or stops
 * the effect accordingly, and counts the lifetime down to an expiry. Enabling and initialising may
 * come in either order, since both try to register the effect. Flags record what is registered, so
 * that disarming, disabling and destroying can all undo it.
 */
#include "rooms/traps/trap.h"

#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "core/util/timers.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "rooms/traps/room_item_trap.h"
#include "rooms/traps/trap_triggers.h"
#include "run/chapter_director.h"

// The effect.

const Ref<engine::Transform>& SOTrapEffect::GetTransform() const {
    return m_Trap->GetTransform();
}

void SOTrapEffect::Initialize(Trap& trap) {
    m_Trap = &trap;
    OnInitialize();
}

void SOTrapEffect::StartEffect(const Ref<CombatUnit>& triggerer) {
    m_Triggerer = triggerer;
    m_Started = true;
    OnStart();
}

void SOTrapEffect::StopEffect() {
    m_Started = false;
    OnStop();
}

// False means either that the effect is not started or that its own update has reported its end.
// Trap::OnUpdate destroys the trap on false unless the trap persists.
bool SOTrapEffect::UpdateEffect() {
    if (!m_Started) return false;
    if (OnUpdateEffect()) return true;
    OnStop();
    return false;
}

HitContext SOTrapEffect::TrapHitContext() const {
    return m_Trap->GetHitContext();
}

Ref<AppliedStats> SOTrapEffect::TrapStats() const {
    return m_Trap->Stats();
}

// The trigger.

void TrapTrigger::Initialize(Trap& trap) {
    m_Trap = &trap;
    OnInitialize();
}

// The trap.

void Trap::Awake() {
    if (m_Trigger && m_Effect) return;
    // Makes BeginInitialize and OnEnable turn away a trap that lacks its trigger or effect.
    m_Refused = true;
    // Copied before Destroy, so that the report can still name the object.
    const std::string name = Name();
    Destroy(GetSceneObject());
    Core::DebugUtil::DevException(
        Concat(name, m_Trigger ? " Trap.Awake() Effect is null" : " Trap.Awake() Trigger is null"));
}

// Every initialiser passes through here first, and only one call succeeds. A second pass would
// overwrite the stats handle and the effect and trigger copies while the first ones were still in
// use.
bool Trap::BeginInitialize() {
    if (m_Refused) return false;
    if (m_Initialized) {
        Core::DebugUtil::Warning(Name(), " Trap is initialised once; a later initialisation is ignored");
        return false;
    }
    m_Initialized = true;
    return true;
}

void Trap::InitializeFromRoom(Rooms::RoomItemTrap& roomItem) {
    if (!BeginInitialize()) return;
    Ref<TrapStatData> row;
    if (TrapStatDB::TryGet(roomItem.TrapID(), row)) {
        m_TrapStats = PooledHandle<AppliedStats>(row->Apply());
        if (const auto director = Director::Get<ChapterDirector>()) {
            m_TrapStats->ModifyStat(CoreUnitStat::Damage, AppliedStatMod::ModType::MultiplySumIfPositive,
                                    director->CurrentRoomDMGMod(), AppliedStatMod::ModSource::ChapterProgress);
        }
    } else {
        Core::DebugUtil::Error(" Trap.InitializeFromRoom() Cannot find stats for trap ",
                               roomItem.GetSceneObject()->Name());
        // Empty stats let the rest of the initialisation go on as usual for a trap without a row.
        m_TrapStats = PooledHandle<AppliedStats>(AppliedStats::CreateEmpty());
    }
    // Comes after the stats, because the effect's OnInitialize can already ask for them through
    // TrapStats.
    MakeEffect();
    // The switch trigger stands in for the trap's own only when the item has switches and also
    // names such a trigger; otherwise the trap's own is copied.
    if (roomItem.SwitchCount() > 0 && roomItem.GetTrapTriggerSwitch()) {
        const Ref<TrapTriggerSwitch> copy = Instantiate(roomItem.GetTrapTriggerSwitch());
        m_TriggerInstance = copy;
        copy->Initialize(*this);
        copy->InitializeFromTrapRoomItem(roomItem);
    } else {
        MakeTrigger(m_Trigger);
    }
    FinishInitialize();
}

void Trap::InitializeFromUnit(CombatUnit& owner, Quaternion rotation) {
    if (!BeginInitialize()) return;
    m_Owner = &owner;
    m_Team = owner.GetTeam();
    GetTransform()->SetRotation(rotation);
    // A copy, because OnDestroy disposes of this handle and the owner goes on using its own stats.
    m_TrapStats = PooledHandle<AppliedStats>(owner.Stats()->Copy());
    MakeEffect();
    MakeTrigger(m_Trigger);
    FinishInitialize();
}

void Trap::InitializeFromHitContext(const HitContext& context, Quaternion rotation) {
    if (!BeginInitialize()) return;
    m_Owner = context.Giver();
    m_Team = context.GetTeam();
    GetTransform()->SetRotation(rotation);
    const Ref<AppliedStats> stats = context.GiverStats();
    // A hit context may carry no giver stats; the trap then works with empty ones.
    m_TrapStats = PooledHandle<AppliedStats>(stats ? stats->Copy() : AppliedStats::CreateEmpty());
    MakeEffect();
    MakeTrigger(m_Trigger);
    FinishInitialize();
}

void Trap::Initialize() {
    if (!BeginInitialize()) return;
    m_TrapStats = PooledHandle<AppliedStats>(AppliedStats::CreateEmpty());
    MakeEffect();
    MakeTrigger(m_Trigger);
    FinishInitialize();
}

void Trap::MakeEffect() {
    m_EffectInstance = Instantiate(m_Effect);
    m_EffectInstance->Initialize(*this);
}

void Trap::MakeTrigger(const Ref<TrapTrigger>& source) {
    m_TriggerInstance = Instantiate(source);
    m_TriggerInstance->Initialize(*this);
}

void Trap::FinishInitialize() {
    // Needs the stats in place, since the lifetime is worked out from them. A result of zero or
    // less means that the trap does not run out by age.
    m_LifeTimer = LifeTime();
    // A trap made while its room is already running registered before its effect existed.
    if (m_Registered) RegisterEffect();
}

Ref<AppliedStats> Trap::Stats() const {
    return m_TrapStats.IsValid() ? m_TrapStats.Instance() : AppliedStats::EMPTY_STATS().Instance();
}

float Trap::LifeTime() const {
    return m_LifeTime.GetValue(Stats());
}

float Trap::TimeTillExpiry() const {
    // -1 says that no expiry has been set, as opposed to 0 for one that is just due.
    if (!m_ExpiryTimer) return -1;
    return static_cast<float>(m_ExpiryTimer->Duration - m_ExpiryTimer->SecondsElapsed);
}

HitContext Trap::GetHitContext() const {
    return HitContext(m_Owner, Stats(), m_Team);
}

void Trap::ExpireInSeconds(float seconds) {
    m_ExpiryTimer = New<ManualTimer>(seconds);
    m_ExpiryTimer->Start();
}

// Deregisters first, so that no update reaches the effect once it has been terminated. The flag
// makes a second call do nothing, keeps OnEnable from registering the trap again, and tells
// OnDestroy that the effect and trigger have had their final calls.
void Trap::Disarm() {
    if (m_Disarmed) return;
    m_Disarmed = true;
    DeregisterAll();
    if (m_EffectInstance) {
        if (m_EffectInstance->Started()) m_EffectInstance->StopEffect();
        m_EffectInstance->Terminate();
    }
    if (m_TriggerInstance) m_TriggerInstance->OnRelease();
}

// Registration.

void Trap::OnEnable() {
    if (m_Refused || m_Disarmed) return;
    // The room may already be running, with no further change to wait for, so its present state is
    // tried before listening.
    if (const auto director = Director::Get<ChapterDirector>(); director && TryRegister(director->RoomState())) return;
    m_Listening = true;
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &Trap::OnRoomStateChanged));
}

void Trap::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (!TryRegister(data.State)) return;
    m_Listening = false;
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &Trap::OnRoomStateChanged));
}

bool Trap::TryRegister(RoomStates state) {
    // Depends on the order of the enumerators: states numbered below Active count as not yet
    // running.
    if (static_cast<int>(state) < static_cast<int>(RoomStates::Active)) return false;
    m_Registered = true;
    Chrono::Register(Ref<IUpdatable>(this), 0);
    RegisterEffect();
    return true;
}

void Trap::RegisterEffect() {
    // Called from both TryRegister and FinishInitialize. Whichever comes first without an effect
    // or after registration does nothing, so the effect is registered once.
    if (!m_EffectInstance || m_EffectRegistered) return;
    m_EffectRegistered = true;
    if (const auto updatable = Cast<IUpdatable>(m_EffectInstance)) Chrono::Register(updatable, 0);
    if (const auto late = Cast<ILateUpdatable>(m_EffectInstance)) Chrono::RegisterLate(late, 0);
}

void Trap::DeregisterAll() {
    if (m_Listening) {
        m_Listening = false;
        BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &Trap::OnRoomStateChanged));
    }
    if (m_Registered) Chrono::Deregister(Ref<IUpdatable>(this));
    m_Registered = false;
    if (m_EffectInstance && m_EffectRegistered) {
        if (const auto updatable = Cast<IUpdatable>(m_EffectInstance)) Chrono::Deregister(updatable);
        if (const auto late = Cast<ILateUpdatable>(m_EffectInstance)) Chrono::DeregisterLate(late);
    }
    m_EffectRegistered = false;
}

void Trap::OnDisable() {
    DeregisterAll();
}

// The update.

void Trap::OnUpdate(double) {
    if (!m_TriggerInstance || !m_EffectInstance) return;
    const float step = engine::Time::DeltaTime();
    bool expired = false;
    if (m_ExpiryTimer) {
        m_ExpiryTimer->Update(step);
        expired = m_ExpiryTimer->SecondsElapsed >= m_ExpiryTimer->Duration;
        // Without a positive lifetime, an expiry set through ExpireInSeconds does not destroy the
        // trap here; it counts as being triggered below.
        if (expired && LifeTime() > 0) Destroy(GetSceneObject());
    }
    Ref<CombatUnit> triggerer;
    // TryTrigger stands first so that it runs on every update, even a forced one, and can fill in
    // the triggerer.
    const bool triggered = m_TriggerInstance->TryTrigger(triggerer) || m_ForceTriggered;
    const bool state = expired || triggered;
    // Only a change starts or stops the effect: states of true, true, false over three updates
    // give one start and one stop.
    if (state != m_Triggered) {
        m_Triggered = state;
        if (state) {
            m_EffectInstance->StartEffect(triggerer);
        } else {
            m_EffectInstance->StopEffect();
        }
        OnTriggered(Ref<Trap>(this), state, triggerer);
    }
    // Also runs in the update that started the effect, so an effect that ends at once removes a
    // trap that does not persist.
    if ((m_Triggered || m_ForceTriggered) && !m_EffectInstance->UpdateEffect() && !m_PersistsAfterTrigger)
        Destroy(GetSceneObject());
    AdvanceLifetime(step);
}

// With a lifetime of 2 and steps of 0.5, the fourth step reaches 0, starts the despawn timer and
// terminates the effect. Later calls return at the first check, so this happens once.
void Trap::AdvanceLifetime(float step) {
    if (m_LifeTimer <= 0) return;
    m_LifeTimer -= step;
    if (m_LifeTimer > 0) return;
    ExpireInSeconds(m_DespawnEffectTime);
    m_EffectInstance->Terminate();
}

void Trap::OnDestroy() {
    // Must precede the destruction of the effect, whose registrations are looked up through the
    // instance.
    DeregisterAll();
    m_TrapStats.Dispose();
    // A disarmed trap has terminated its effect and released its trigger already.
    if (m_EffectInstance) {
        if (!m_Disarmed) m_EffectInstance->Terminate();
        Destroy(m_EffectInstance);
    }
    if (m_TriggerInstance) {
        if (!m_Disarmed) m_TriggerInstance->OnRelease();
        Destroy(m_TriggerInstance);
    }
    OnDestroyed(Ref<Trap>(this));
}

// The stand-alone initialiser.

void InitializeTrap::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &InitializeTrap::OnRoomStateChanged));
}

void InitializeTrap::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &InitializeTrap::OnRoomStateChanged));
}

void InitializeTrap::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State != RoomStates::Pre) return;
    // A trap that has been initialised some other way ignores this call with a warning.
    if (const Ref<Trap> trap = GetComponent<Trap>()) trap->Initialize();
}

QUOR_REGISTER(SOTrapEffect) {
    type.Abstract();
}

QUOR_REGISTER(TrapTrigger) {
    type.Abstract();
}

QUOR_REGISTER(Trap) {
    // The effect and trigger copies, the timers and the state flags are not listed; they are made
    // while the trap runs.
    QUOR_FIELDS(m_Trigger, m_Effect, m_TrapVals, m_PersistsAfterTrigger, m_LifeTime, m_DespawnEffectTime, m_Team);
}

QUOR_REGISTER(InitializeTrap) {}
QUOR_REGISTER(TrapStatData) {}
QUOR_REGISTER(TrapStatDB) {}
