/*
 * Puts the current skin's art for a model into a room, if an optional condition allows it.
 * Enabling the prop registers it with the room controller; RoomSetup then tests the condition,
 * takes the skin from the current room and keeps the spawned copy. Conditions are assets that read
 * the state of the run and fail outside one.
 */
#include "rooms/skins/room_prop.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/current_room.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/traps/trap_model.h"
#include "run/chapter_director.h"

bool SORoomCondition::Evaluate() const {
    return Director::Exists<ChapterDirector>() && OnEvaluate();
}

bool SORoomConditionType::OnEvaluate() const {
    Ref<RoomProperties> properties;
    if (!Rooms::CurrentRoom::TryGetRoomProperties(properties)) return false;
    // The shift binds tighter than the mask. With m_Types 5 (binary 101), type 2 gives 5 >> 2 = 1
    // and holds, while type 1 gives 2, whose lowest bit is 0.
    return (m_Types >> static_cast<int32_t>(properties->RoomType()) & 1) != 0;
}

void RoomProp::OnEnable() {
    Director::GetOrCreate<Rooms::RoomController>()->RegisterControllable(this);
}

void RoomProp::OnDisable() {
    // Unlike OnEnable, this does not create a controller: with none there, nothing is left to
    // deregister from.
    if (const auto controller = Director::Get<Rooms::RoomController>()) controller->DeregisterControllable(this);
}

void RoomProp::RoomSetup() {
    // A prop without a condition shows in every room whose skin has its model.
    if (m_Condition && !m_Condition->Evaluate()) return;
    if (!m_Model) return;
    if (const auto skin = Rooms::CurrentRoom::Skin()) m_Instance = SpawnProp(*skin);
}

Ref<engine::SceneObject> RoomProp::SpawnProp(const SORoomItemSkin& skin) {
    Ref<engine::SceneObject> prefab;
    if (!skin.TryGetTrapSkin(m_Model, prefab)) {
        Core::DebugUtil::DevException(Concat(Name(), " RoomProp.SpawnProp() Cannot find model ",
                                             m_Model ? m_Model->Name() : "", " in skin ", skin.Name()));
        return nullptr;
    }
    const auto instance = Instantiate(prefab, GetTransform());
    // Overwrites the template root's own position and rotation, so that the prop alone decides
    // where the copy stands.
    instance->GetTransform()->SetLocalPosition(Vector3{0.0f});
    instance->GetTransform()->SetLocalRotation(Quaternion{1, 0, 0, 0});
    return instance;
}

QUOR_REGISTER(SORoomCondition) {
    type.Abstract();
}

QUOR_REGISTER(SORoomConditionType) {
    QUOR_FIELDS(m_Types);
}

QUOR_REGISTER(RoomProp) {
    QUOR_FIELDS(m_Condition, m_Model, m_TestSkin);
}
