#include "rooms/exits/room_exit_collider_controller.h"

#include "act/graph/act_params.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"
#include "run/battle_message.h"

namespace Rooms {
namespace {

constexpr Vector3 TriggerCenter{0, 4.9f, 0.3f};

void UnloadRoom() {
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::UnloadRoom});
}

} // namespace

void RoomExitColliderController::RoomSetup() {
    Core::DebugUtil::Log("[RoomExit] Exit Setup");
    m_ExitAvailable = false;
    m_ExitTaken = false;
    m_ExitParams = nullptr;
    if (!m_ExitTriggerObject) {
        m_ExitTriggerObject = engine::SceneObject::Create("ExitTrigger", GetTransform());
        m_ExitTriggerObject->SetLayer(GameUtil::LAYER_INDEX_TRIGGERROOMEXIT);
        m_ExitTriggerObject->GetTransform()->SetLocalPosition(TriggerCenter);
        // TODO(engine/physics): a box collider that is a trigger, whose entries reach OnExitTouched.
        Core::DebugUtil::LogOnce("[RoomExit] The exit has no trigger volume until the engine has collision");
    }
    const auto bounds = CurrentRoom::Bounds();
    const float doorWidth = bounds ? bounds->Door().DoorSize().x : DoorDimensions{}.DoorSize().x;
    const float length = bounds ? static_cast<float>(bounds->Length()) : 1.0f;
    m_TriggerSize = {doorWidth - 1, 10, 0.3f};
    GetTransform()->SetLocalPosition({0, 0, length * 0.5f - 0.5f});
    m_ExitTriggerObject->SetActive(false);
}

void RoomExitColliderController::RoomPost() {
    Core::DebugUtil::Log("[RoomExit] Exit Opened");
    if (CurrentRoom::IsLastRoom()) return UnloadRoom();
    m_ExitAvailable = true;
    m_ExitTriggerObject->SetActive(true);
}

void RoomExitColliderController::RoomTeardown() {
    if (m_ExitTriggerObject) m_ExitTriggerObject->SetActive(false);
}

void RoomExitColliderController::OnExitTouched(const Ref<engine::SceneObject>& other) {
    Core::DebugUtil::Log("[RoomExit] Exit trigger hit");
    if (!m_ExitAvailable || m_ExitTaken) return;
    if (const auto state = CurrentRoom::State(); state && *state != RoomStates::Post) return;
    // TODO(combat/units): only the main player's combat unit, found on the object or a parent, takes the exit, and
    // it plays its act node "ExitRoom" with params of its own, which this then follows in Update.
    Core::DebugUtil::LogOnce("[RoomExit] Whatever touches the exit takes it until the units exist");
    static_cast<void>(other);
    Core::DebugUtil::Log("[RoomExit] Exit triggered");
    m_ExitTaken = true;
    UnloadRoom();
}

void RoomExitColliderController::Update() {
    if (!m_ExitParams) return;
    switch (m_ExitParams->GetState()) {
        case ActParams::State::None: return;
        case ActParams::State::Processed:
            Core::DebugUtil::Error("[RoomExit] Failed to play exit node, try unloading room");
            m_ExitParams = nullptr;
            return UnloadRoom();
        default: Core::DebugUtil::Log("[RoomExit] Exit node started playing"); m_ExitParams = nullptr;
    }
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomExitColliderController) {}
