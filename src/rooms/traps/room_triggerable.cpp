#include "rooms/traps/room_triggerable.h"

#include "core/pools/collection_pool.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"

void RoomTriggerable::Trigger(std::string_view trigger) {
    ListPool<Ref<RoomTriggerable>>::Lease triggerables;
    MonoDirector::GetRecursive(*triggerables);
    for (const Ref<RoomTriggerable>& triggerable : *triggerables) {
        if (triggerable && triggerable->IsActiveAndEnabled()) triggerable->OnTrigger(trigger);
    }
}

void RoomTriggerableAnimator::OnTrigger(std::string_view trigger) {
    if (!std::exchange(m_Collected, true)) GetSceneObject()->GetComponentsInChildren(true, m_Animators);
    for (const Ref<engine::Animator>& animator : m_Animators) {
        if (animator) animator->SetTrigger(trigger);
    }
}

QUOR_REGISTER(RoomTriggerable) {
    type.Abstract();
}

QUOR_REGISTER(RoomTriggerableAnimator) {}
