/*
 * Runs a teleport as a small state machine: a trigger entry picks the target, blocks the input and
 * may start a process on the unit, Update advances the timer and moves the unit, and Arrive undoes
 * the block, ends the process and starts the cooldowns. A target that vanishes midway goes through
 * the same ending. Both ends share this class, and the departure end drives the whole trip while
 * it holds the other end deactivated.
 */
#include "rooms/puzzles/room_item_teleporter.h"

#include <algorithm>

#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/units/combat_unit.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "ui/util/input_behaviours.h"

void RoomItemTeleporter::OnInitialize() {
    RoomItem::OnInitialize();
    const auto entry = Cast<RoomItemTeleporterDataRef>(m_Data);
    if (!entry) return;
    m_Cooldown = entry->m_CooldownTime;
    m_CounterPart.FillFromID(entry->m_CounterPartID);
}

void RoomItemTeleporter::OnRoomActive() {
    RoomItem::OnRoomActive();
    m_Deactivated = false;
}

void RoomItemTeleporter::TeleportingTo() {
    m_Deactivated = true;
}

// A cooldown of 0 means no rest. A negative one passes this check and has no end, since Update
// counts the timer only for values from 0 up.
void RoomItemTeleporter::TriggerCooldown() {
    if (!m_ToggleObjectOnCooldown || m_Cooldown == 0) return;
    m_OnCooldown = true;
    m_CooldownTimer = 0;
    m_ToggleObjectOnCooldown->SetActive(false);
}

bool RoomItemTeleporter::IsAllowed(const CombatUnit& unit) const {
    // With the default mask 2, a team of value 1 passes (2 & 2 is not 0) and a team of value 0
    // does not (2 & 1 is 0).
    return (m_Team & (1 << static_cast<int>(unit.GetTeam()))) != 0;
}

void RoomItemTeleporter::OnTriggerEnter(const Ref<engine::Collider>& other) {
    const Ref<RoomItemTeleporter>& counterPart = m_CounterPart.Item();
    if (m_OnCooldown || m_Deactivated || m_Triggered || !counterPart || !other) return;
    const auto unit = other->GetComponentInParent<CombatUnit>();
    if (!unit || !IsAllowed(*unit)) return;
    m_TeleportTarget = unit;
    m_Triggered = true;
    m_TeleportTimer = 0;
    // The far end is deactivated at departure, not on arrival, so that the unit's entry into its
    // trigger does not send it straight back.
    counterPart->TeleportingTo();

    const Vector3 towards = Core::Util::VectorXZ(counterPart->GetTransform()->Position() - GetTransform()->Position());
    // With both ends at the same x and z there is no direction to face, so the unit keeps its
    // rotation.
    if (!Core::Util::IsVectorZero(towards)) unit->GetTransform()->SetRotation(engine::LookRotation(towards));
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(true);
    // A refused process leaves the teleport to go on without one.
    m_InstancedAction = nullptr;
    if (m_Action && unit->Processor())
        m_InstancedAction = Cast<TeleportActive>(unit->Processor()->PushProcess(Ref<BaseProcess>(m_Action)));
    if (m_InstancedAction) m_InstancedAction->SetTeleportActive();
}

void RoomItemTeleporter::OnTriggerExit(const Ref<engine::Collider>& other) {
    if (other && other->GetComponentInParent<CombatUnit>()) m_Deactivated = false;
}

void RoomItemTeleporter::Update() {
    // This case comes first because the next branch dereferences the target.
    if (m_Triggered && !m_TeleportTarget) {
        AbandonTeleport();
    } else if (m_Triggered && !m_Deactivated) {
        m_TeleportTimer += engine::Time::DeltaTime();
        const Vector3 from = GetTransform()->Position();
        // If the far end has gone, the trip runs out its time and ends at this teleporter's own
        // position.
        const Vector3 to = m_CounterPart.Item() ? m_CounterPart.Item()->GetTransform()->Position() : from;
        if (m_ConstantMove) {
            // With a teleport time of 2 and 0.5 elapsed, t is 0.25 and the unit is a quarter of
            // the way. The clamp stops a long last frame from overshooting, and a time of 0 gives
            // 1 without a division.
            const float t = m_TeleportTime > 0 ? std::clamp(m_TeleportTimer / m_TeleportTime, 0.0f, 1.0f) : 1.0f;
            m_TeleportTarget->GetTransform()->SetPosition(from + t * (to - from));
        }
        if (m_TeleportTimer >= m_TeleportTime) {
            if (!m_ConstantMove) m_TeleportTarget->GetTransform()->SetPosition(to);
            Arrive();
        }
    }
    if (m_OnCooldown && m_Cooldown >= 0) {
        m_CooldownTimer += engine::Time::DeltaTime();
        if (m_CooldownTimer >= m_Cooldown) {
            m_OnCooldown = false;
            if (m_ToggleObjectOnCooldown) m_ToggleObjectOnCooldown->SetActive(true);
        }
    }
}

// Every teleport must end here, or the input block set in OnTriggerEnter would stay on. It does
// not touch the target, which is why AbandonTeleport can use it after the unit has gone.
void RoomItemTeleporter::Arrive() {
    m_Triggered = false;
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
    EndProcess();
    TriggerCooldown();
    if (m_CounterPart.Item()) m_CounterPart.Item()->TriggerCooldown();
}

void RoomItemTeleporter::AbandonTeleport() {
    Arrive();
    m_TeleportTarget = nullptr;
}

void RoomItemTeleporter::EndProcess() {
    // There is no process to clear when none was configured or the unit's processor refused it.
    if (m_InstancedAction) m_InstancedAction->ClearTeleportActive();
    m_InstancedAction = nullptr;
}

QUOR_REGISTER(RoomItemTeleporterRef) {
    QUOR_FIELDS(m_Item);
}

QUOR_REGISTER(RoomItemTeleporter) {
    QUOR_FIELDS(m_CounterPart, m_Cooldown, m_Action, m_TeleportTime, m_ToggleObjectOnCooldown, m_Team, m_ConstantMove,
                m_CooldownTimer, m_TeleportTimer, m_Triggered, m_Deactivated, m_OnCooldown, m_TeleportTarget,
                m_InstancedAction);
}

QUOR_REGISTER(RoomItemTeleporterDataRef) {
    QUOR_FIELDS(m_CounterPartID, m_CooldownTime);
}
