/*
 * Ties act graphs and lock units to the running room. One track broadcasts a trigger by name,
 * another registers itself with the chapter director as a completion lock and takes itself off
 * again, and a condition compares the director's room state. Separately, a behaviour moves a
 * unit's joints to fit the door when the unit is initialised.
 */
#include "rooms/traps/room_tracks.h"

#include <algorithm>

#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/traps/room_triggerable.h"
#include "run/chapter_director.h"

void RoomTriggerTrack::OnStart() {
    // Relies on TryStart, which returns false when no trigger is set.
    RoomTriggerable::Trigger(m_Trigger->Name());
}

void RoomLockTrack::OnStart() {
    if (const auto director = Director::Get<ChapterDirector>()) director->AddCompletionLock(Ref<IRoomLock>(this));
}

// An interrupted track comes here too, through OnInterrupted, so leaving the node early does not
// keep the room locked.
void RoomLockTrack::OnEnd() {
    if (const auto director = Director::Get<ChapterDirector>()) director->RemoveCompletionLock(Ref<IRoomLock>(this));
}

bool RoomStateCondition::Evaluate(const Ref<ActParams>&) {
    const auto director = Director::Get<ChapterDirector>();
    return director && director->RoomState() == m_RoomState;
}

std::string RoomStateCondition::ToString() const {
    return Format("RoomState({0})", engine::EnumName(m_RoomState));
}

void RoomLockBehaviour::OnInitializeUnit(CombatUnit& unit) {
    const Ref<RoomBounds> bounds = Rooms::CurrentRoom::Bounds();
    if (!bounds) return;
    const Ref<engine::Transform> root = unit.GetBone("GlobalMove01");
    if (!root)
        return Core::DebugUtil::DevException("RoomLockBehaviour.OnInitializeUnit() Requires bone GlobalMove01 exists");
    Ref<engine::Transform> anchors[2];
    const std::string* names[2] = {&m_RightAnchorJointName, &m_LeftAnchorJointName};
    for (int i = 0; i < 2; ++i) {
        anchors[i] = unit.GetBone(*names[i]);
        if (!anchors[i])
            return Core::DebugUtil::DevException(
                Concat("RoomLockBehaviour.OnInitializeUnit() Requires bone ", *names[i], " exists"));
    }
    const Vector3 east = bounds->DoorEastAnchor();
    const Vector3 west = bounds->DoorWestAnchor();
    const Vector3 door = bounds->DoorPosition();
    // Joint heights are read before the root moves. With joints up to 3 and anchors up to 5 the
    // root goes to height 2.
    const float jointTop = std::max(anchors[0]->Position().y, anchors[1]->Position().y);
    const float anchorTop = std::max(east.y, west.y);
    const float ownZ = root->Position().z - GetTransform()->Position().z;
    root->SetPosition({door.x, anchorTop - jointTop, door.z + ownZ});
    // Read after the root has moved, so that y and z keep that move and x alone is replaced.
    Vector3 right = anchors[0]->Position();
    right.x = west.x;
    anchors[0]->SetPosition(right);
    Vector3 left = anchors[1]->Position();
    left.x = east.x;
    anchors[1]->SetPosition(left);
}

QUOR_REGISTER(RoomTriggerTrack) {
    QUOR_FIELDS(m_Trigger);
}

QUOR_REGISTER(RoomLockTrack) {}

QUOR_REGISTER(RoomStateCondition) {
    QUOR_FIELDS(m_RoomState);
}

QUOR_REGISTER(RoomLockBehaviour) {
    QUOR_FIELDS(m_RightAnchorJointName, m_LeftAnchorJointName);
}
