#include "rooms/traps/room_triggerable.h"

#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/reflect/register.h"

void RoomTriggerable::Trigger(std::string_view trigger) {
    ListPool<Ref<RoomTriggerable>>::Lease triggerables;
    MonoDirector::GetRecursive(*triggerables);
    for (const Ref<RoomTriggerable>& triggerable : *triggerables) {
        if (triggerable && triggerable->IsActiveAndEnabled()) triggerable->OnTrigger(trigger);
    }
}

void RoomTriggerableAnimator::OnTrigger(std::string_view trigger) {
    // TODO(engine/anim): collect the animators of this object and below on first use, and set the trigger on each.
    Core::DebugUtil::LogOnce("[RoomTriggerableAnimator] Room triggers reach no animator until the engine animates");
    static_cast<void>(trigger);
}

QUOR_REGISTER(RoomTriggerable) {
    type.Abstract();
}

QUOR_REGISTER(RoomTriggerableAnimator) {}
