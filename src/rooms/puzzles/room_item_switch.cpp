/*
 * Holds the puzzle switches that a player works by standing or walking on them. Each polls the
 * main player's position in Update and passes the outcome to its SetSwitch. The lever flips each
 * time the player comes into range, the press plate and the press zone are on only while the
 * player is there, and the non-reset plate stays on once pressed. Changes of levers and plates are
 * also reported to analytics as puzzle attempts; those of zones are not.
 */
#include "rooms/puzzles/room_item_switch.h"

#include <algorithm>

#include "analytics/model/analytics_message.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "rooms/skins/room_item_skin.h"
#include "run/chapter_director.h"

namespace Rooms {

namespace {

void RoutePuzzleAttempted() {
    AnalyticsMessage::Route(AnalyticsMessage::Type::PuzzleAttempted, NullMessageData::Empty);
}

} // namespace

// Fails while the room is being set up or in its Pre state, so plates and zones read as off then,
// even with the player on them. On failure both outputs keep their old values.
bool TryGetPressingPlayer(Vector3& position, float& extent) {
    const auto chapter = Director::Get<ChapterDirector>();
    if (!chapter) return false;
    const RoomStates state = chapter->RoomState();
    if (state == RoomStates::SettingUp || state == RoomStates::Pre) return false;
    const auto units = CombatUnitManager::Get();
    Ref<CombatUnit> player;
    if (!units || !units->TryGetMainPlayer(player)) return false;
    position = player->GetRootPosition();
    extent = player->GetExtents().x;
    return true;
}

// Lever.

void RoomItemSwitchLever::SetSwitch(bool on) {
    // Setting the same state again must not count as another attempt.
    if (on == m_Switch) return;
    m_Switch = on;
    ShowLayers();
    RoutePuzzleAttempted();
}

void RoomItemSwitchLever::OnRoomSetup() {
    RoomItemSwitchBase::OnRoomSetup();
    // SetSwitch returns early for an unchanged state, so the layers of the starting state have to
    // be shown here.
    ShowLayers();
}

void RoomItemSwitchLever::ShowLayers() const {
    if (m_OnLayer) m_OnLayer->SetActive(m_Switch);
    if (m_OffLayer) m_OffLayer->SetActive(!m_Switch);
}

void RoomItemSwitchLever::Update() {
    const auto units = CombatUnitManager::Get();
    Ref<CombatUnit> player;
    if (!units || !units->TryGetMainPlayer(player)) return;
    const float distance = Core::Util::SqrDistanceXZ(GetTransform()->Position(), player->GetRootPosition());
    const bool touching = distance < m_Radius * m_Radius;
    // Flips only on the frame the player comes into range: walking in turns the lever on, staying
    // does nothing, and it takes leaving and coming back to turn it off.
    if (touching && !m_ToucingPlayer) SetSwitch(!m_Switch);
    m_ToucingPlayer = touching;
}

// Press plate.

void RoomItemSwitchPressPlate::SetSwitch(bool on) {
    if (on == m_Switch) return;
    m_Switch = on;
    UpdateAnimator();
    RoutePuzzleAttempted();
}

// Tests a rectangle along the world's x and z axes, widened by the player's x extent on every
// side, so touching the edge is enough. With a width of 2 and an extent of 0.5, the player may be
// up to 1.5 from the centre in x.
bool RoomItemSwitchPressPlate::IsPressPlateOn() const {
    Vector3 player;
    float extent = 0;
    if (!TryGetPressingPlayer(player, extent)) return false;
    const Vector3 centre = GetTransform()->Position();
    return std::abs(player.x - centre.x) <= static_cast<float>(m_Width) * 0.5f + extent &&
           std::abs(player.z - centre.z) <= static_cast<float>(m_Length) * 0.5f + extent;
}

void RoomItemSwitchPressPlate::OnInternalSetupAndSkinningComplete() {
    RoomItemSwitchBase::OnInternalSetupAndSkinningComplete();
    m_AnimatorController.OnInitialize(*GetSceneObject());
    // Called directly because SetSwitch would skip a state that has not changed; the controller
    // must be initialized first.
    UpdateAnimator();
}

void RoomItemSwitchPressPlate::OnSkinChanged() {
    // A plate not marked as skinned gets no art from the skin.
    if (m_Skinned && m_CurrentSkin) AttachArt(m_CurrentSkin->m_PressPlateArt, false);
}

void RoomItemSwitchPressPlate::UpdateAnimator() {
    if (m_Switch) {
        m_AnimatorController.OnStart();
    } else {
        m_AnimatorController.OnStop();
    }
}

void RoomItemSwitchPressPlate::Update() {
    // Runs every frame, so a state set from outside lasts only until the next Update, unless the
    // player's position agrees with it.
    SetSwitch(IsPressPlateOn());
}

// Press zone.

void RoomItemSwitchPressZone::SetSwitch(bool on) {
    // Nothing is animated or reported here, so repeating a state does no harm and needs no check.
    m_Switch = on;
}

// Tests a circle around the longer side: a width of 2 and a length of 4 give a radius of 2. Unlike
// on a plate, the player's root position itself must be inside.
bool RoomItemSwitchPressZone::IsPressZoneOn() const {
    Vector3 player;
    float extent = 0;
    if (!TryGetPressingPlayer(player, extent)) return false;
    const float radius = static_cast<float>(std::max(m_Width, m_Length)) * 0.5f;
    return Core::Util::SqrDistanceXZ(player, GetTransform()->Position()) <= radius * radius;
}

void RoomItemSwitchPressZone::AddArtGameObject(const Ref<engine::SceneObject>& art) {
    // The zone's id is its room item id as text, and is set only once art is added.
    m_ZoneID = Format("{0}", m_ID);
    const auto transform = art->GetTransform();
    transform->SetParent(m_ArtRoot, false);
    transform->SetLocalPosition(Vector3{0.0f});
    transform->SetLocalRotation(Quaternion{1, 0, 0, 0});
}

void RoomItemSwitchPressZone::Update() {
    SetSwitch(IsPressZoneOn());
}

} // namespace Rooms

void RoomItemSwitchPressPlateNonReset::SetSwitch(bool on) {
    // Once on, the plate ignores every later call, including one to switch it off. The first press
    // goes through the base class, which animates and reports it.
    if (!m_Switch) RoomItemSwitchPressPlate::SetSwitch(on);
}

void RoomItemSwitchPressPlateNonReset::OnSkinChanged() {
    if (m_Skinned && m_CurrentSkin) AttachArt(m_CurrentSkin->m_PressPlateNonResetArt, false);
}

QUOR_REGISTER(Rooms::RoomItemSwitchBase) {}

QUOR_REGISTER(Rooms::RoomItemSwitchLever) {
    QUOR_FIELDS(m_Radius, m_OnLayer, m_OffLayer, m_Switch, m_ToucingPlayer);
}

QUOR_REGISTER(Rooms::RoomItemSwitchPressPlate) {
    QUOR_FIELDS(m_AnimatorController, m_Skinned, m_Switch);
}

QUOR_REGISTER(Rooms::RoomItemSwitchPressZone) {
    QUOR_FIELDS(m_ZoneID, m_Switch);
}

QUOR_REGISTER(RoomItemSwitchPressPlateNonReset) {}

QUOR_REGISTER(RoomItemSwitchDataRef) {
    QUOR_FIELDS(m_DefaultSwitchState);
}
