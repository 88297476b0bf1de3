/*
 * Records touches in a ring of slots: `Add` fills the current slot, and `EndGesture` labels it and
 * moves on.
 */
#include "debug/playtesting/swipe_debug_data.h"

#include "engine/scene/time.h"

std::vector<SwipeDebugData::GestureData>& SwipeDebugData::Slots() {
    // Allocated once and never deleted, so it stays usable while other statics are destroyed.
    static auto* slots = new std::vector<GestureData>();
    return *slots;
}

void SwipeDebugData::Add(Vector2 position) {
    std::vector<GestureData>& slots = Slots();
    if (!s_Started) {
        slots.assign(MAX_GESTURES, {});
        s_Started = true;
    }
    GestureData& slot = slots[static_cast<size_t>(s_Gesture)];
    // The size is read before the push, so the first point gets frame 0.
    slot.points.push_back({.position = position,
                           .frame = static_cast<int>(slot.points.size()),
                           .gesture = s_Gesture,
                           .timeStamp = static_cast<float>(engine::Time::RealtimeSinceStartup())});
}

void SwipeDebugData::EndGesture(Gesture gesture) {
    std::vector<GestureData>& slots = Slots();
    if (!s_Started) return; // a gesture always follows a first point
    slots[static_cast<size_t>(s_Gesture)].gesture = gesture;
    // After slot 3 the index wraps to 0, whose old points are then dropped.
    s_Gesture = (s_Gesture + 1) % MAX_GESTURES;
    slots[static_cast<size_t>(s_Gesture)] = {};
}

const std::vector<SwipeDebugData::GestureData>& SwipeDebugData::GetPoints() {
    return Slots();
}
