/*
 * Listens for room state changes while enabled and, at the one state its trigger setting selects,
 * removes the scene object it sits on. An object without a trap is destroyed at once. One with a
 * trap is disarmed first, then scaled down frame by frame by a routine that destroys it at the
 * end.
 */
#include "rooms/traps/destroy_on_room_end_behaviour.h"

#include <algorithm>

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "rooms/traps/trap.h"

void DestroyOnRoomEndBehaviour::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &DestroyOnRoomEndBehaviour::OnRoomStateChanged));
}

void DestroyOnRoomEndBehaviour::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &DestroyOnRoomEndBehaviour::OnRoomStateChanged));
}

void DestroyOnRoomEndBehaviour::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    const bool ends = (data.State == RoomStates::Post && m_Trigger == Trigger::OnRoomEnd) ||
                      (data.State == RoomStates::SettingUp && m_Trigger == Trigger::OnRoomTeardown);
    if (!ends || !GetSceneObject()) return;
    const Ref<Trap> trap = GetComponent<Trap>();
    if (!trap) return Destroy(GetSceneObject());
    // Stops listening now, so that a further state change cannot start a second shrink while the
    // first is running.
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &DestroyOnRoomEndBehaviour::OnRoomStateChanged));
    trap->Disarm();
    StartRoutine(ShrinkAway());
}

Routine DestroyOnRoomEndBehaviour::ShrinkAway() {
    const Ref<engine::Transform> transform = GetTransform();
    const Vector3 scale = transform->LocalScale();
    for (float elapsed = 0; elapsed < TRAP_SHRINK_SECONDS;) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        // Slow at first and then quicker, so that the trap is seen to settle before it goes.
        const float left = 1 - std::min(elapsed / TRAP_SHRINK_SECONDS, 1.0f);
        // Halfway through, `left` is 0.5 and the scale is 0.75 of the original; at three quarters,
        // `left` is 0.25 and it is 0.4375. The clamp above makes the last step exactly zero,
        // however long the frame.
        transform->SetLocalScale(scale * (1 - (1 - left) * (1 - left)));
    }
    Destroy(GetSceneObject());
}

QUOR_ENUM(DestroyOnRoomEndBehaviour::Trigger, OnRoomEnd, OnRoomTeardown);

QUOR_REGISTER(DestroyOnRoomEndBehaviour) {
    QUOR_FIELDS(m_Trigger);
}
