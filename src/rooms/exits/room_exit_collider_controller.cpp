#include "rooms/exits/room_exit_collider_controller.h"

#include "act/graph/act_params.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/physics/collider.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"
#include "rooms/exits/room_exit.h"
#include "run/battle_message.h"

namespace Rooms {
namespace {

constexpr Vector3 TriggerCenter{0, 4.9f, 0.3f};
constexpr float DoorFrameReach = 0.5f;
constexpr std::string_view EXIT_ROOM_NODE = "ExitRoom";

/// The door of the room's exit piece shows the exit's state, where it has a look for it.
void ShowDoorOpen(bool open) {
    const auto piece = CurrentRoom::ExitPiece();
    if (const auto look = piece ? piece->GetComponentInChildren<RoomExitDoorLook>() : nullptr) look->SetOpen(open);
}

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
        m_ExitTrigger = m_ExitTriggerObject->AddComponent<engine::BoxCollider>();
        m_ExitTrigger->SetIsTrigger(true);
        m_ExitTrigger->SetCenter(TriggerCenter);
        m_ExitTrigger->TriggerEntered += Bind(this, &RoomExitColliderController::OnExitTriggerEntered);
    }
    const auto bounds = CurrentRoom::Bounds();
    const float doorWidth = bounds ? bounds->Door().DoorSize().x : DoorDimensions{}.DoorSize().x;
    const float length = bounds ? static_cast<float>(bounds->Length()) : 1.0f;
    // As wide as the doorway and half a unit of its frame on each side: a hero who walks up off centre and is pressed
    // against the wall under the frame, where she looks to be in the doorway, goes through it.
    m_ExitTrigger->SetSize({doorWidth + 2 * DoorFrameReach, 10, 0.3f});
    GetTransform()->SetLocalPosition({0, 0, length * 0.5f - 0.5f});
    m_ExitTriggerObject->SetActive(false);
    ShowDoorOpen(false);
}

void RoomExitColliderController::RoomPost() {
    Core::DebugUtil::Log("[RoomExit] Exit Opened");
    if (CurrentRoom::IsLastRoom()) return UnloadRoom();
    m_ExitAvailable = true;
    m_ExitTriggerObject->SetActive(true);
    ShowDoorOpen(true);
}

void RoomExitColliderController::RoomTeardown() {
    if (m_ExitTriggerObject) m_ExitTriggerObject->SetActive(false);
}

void RoomExitColliderController::OnExitTriggerEntered(const Ref<engine::Collider>& other) {
    Core::DebugUtil::Log("[RoomExit] Exit trigger hit");
    if (!m_ExitAvailable || m_ExitTaken || !other) return;
    if (const auto state = CurrentRoom::State(); state && *state != RoomStates::Post) return;
    const auto unit = other->GetComponentInParent<CombatUnit>();
    if (!unit || !GameUtil::IsMainPlayer(*unit)) return;
    Core::DebugUtil::Log("[RoomExit] Exit triggered");
    m_ExitTaken = true;
    // The hero's exit node walks it out and unloads the room; Update watches whether the node took the params.
    const Ref<AnimTreeBehaviour>& tree = unit->GetAnimController();
    if (!tree) {
        Core::DebugUtil::LogOnce("[RoomExit] The hero has no animation tree: the room unloads at once");
        return UnloadRoom();
    }
    m_ExitParams = New<ActParams>();
    tree->PlayNode(EXIT_ROOM_NODE, m_ExitParams);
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

QUOR_REGISTER(Rooms::RoomExitColliderController) {
    // The room builder makes the exit trigger of every room.
    type.Mark(engine::MadeByCode{});
}
