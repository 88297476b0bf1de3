/*
 * Broadcasts a named room trigger to the active, enabled triggerables found through the mono
 * director. One kind passes the name on to its animators; the other plays the controllers of the
 * records whose trigger bears that name.
 */
#include "rooms/traps/room_triggerable.h"

#include "core/pools/collection_pool.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "rooms/exits/room_endcap.h"

void RoomTriggerable::Trigger(std::string_view trigger) {
    // The list is complete before anyone is told. The check inside the loop then skips a
    // triggerable that an earlier one has disabled or destroyed meanwhile.
    ListPool<Ref<RoomTriggerable>>::Lease triggerables;
    MonoDirector::GetRecursive(*triggerables);
    for (const Ref<RoomTriggerable>& triggerable : *triggerables) {
        if (triggerable && triggerable->IsActiveAndEnabled()) triggerable->OnTrigger(trigger);
    }
}

void RoomTriggerableAnimator::OnTrigger(std::string_view trigger) {
    // `exchange` returns the old flag, so the search runs on the first trigger only; animators
    // added below the object later are not picked up.
    if (!std::exchange(m_Collected, true)) GetSceneObject()->GetComponentsInChildren(true, m_Animators);
    for (const Ref<engine::Animator>& animator : m_Animators) {
        if (animator) animator->SetTrigger(trigger);
    }
}

void RoomTriggerableRizev::Awake() {
    RoomTriggerable::Awake();
    for (const RizevTriggerable& record : m_RizevTriggerables) {
        if (record.Controller) record.Controller->Initialize(GetSceneObject());
    }
}

void RoomTriggerableRizev::OnTrigger(std::string_view trigger) {
    for (const RizevTriggerable& record : m_RizevTriggerables) {
        // Matches by name and does not stop at the first hit, so records that share a trigger all
        // play.
        if (record.Trigger && record.Controller && record.Trigger->Name() == trigger) record.Controller->Play();
    }
}

void RoomTriggerableRizev::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    for (const RizevTriggerable& record : m_RizevTriggerables) controllers.push_back(record.Controller);
}

QUOR_REGISTER(RoomTriggerable) {
    type.Abstract();
}

QUOR_REGISTER(RoomTriggerableAnimator) {}

QUOR_REGISTER(RoomTriggerableRizev::RizevTriggerable) {
    QUOR_FIELDS(Trigger, Controller);
}

QUOR_REGISTER(RoomTriggerableRizev) {
    QUOR_FIELDS(m_RizevTriggerables);
}
