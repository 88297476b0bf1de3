#include "rooms/exits/exit_pointer.h"

#include <cmath>

#include "core/game_util.h"
#include "engine/base/math.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"
#include "run/battle_message.h"

QUOR_REGISTER(ExitPointer) {
    QUOR_FIELDS(m_Pointer, m_Banner, m_Bob, m_BobRate);
}

void ExitPointer::Awake() {
    Show(false);
}

void ExitPointer::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &ExitPointer::OnRoomStateChanged));
}

void ExitPointer::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &ExitPointer::OnRoomStateChanged));
}

void ExitPointer::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Post) return Show(!Rooms::CurrentRoom::IsLastRoom());
    if (data.State != RoomStates::Complete) Show(false);
}

void ExitPointer::Show(bool shown) {
    m_Shown = shown;
    if (m_Pointer) m_Pointer->GetSceneObject()->SetActive(shown);
    if (m_Banner) m_Banner->SetActive(shown);
    if (shown) PlacePointer();
}

void ExitPointer::LateUpdate() {
    if (m_Shown) PlacePointer();
}

void ExitPointer::PlacePointer() {
    const auto bounds = Rooms::CurrentRoom::Bounds();
    const auto camera = GameUtil::GetMainCamera();
    const auto area = Cast<engine::RectTransform>(GetTransform());
    if (!m_Pointer || !bounds || !camera || !area) return;
    const Vector3 screen = camera->WorldToScreenPoint(bounds->DoorPosition());
    Vector2 local;
    if (!area->TryScreenToLocalPoint(Vector2(screen), nullptr, local)) return;
    // A point behind the camera projects mirrored; the door is then ahead, beyond the top.
    const engine::Rect rect = area->GetRect();
    const Vector2 half = m_Pointer->Size() * 0.5f;
    if (screen.z <= 0) local.y = rect.YMax();
    // The pointer stands below the doorway, its tip at the door.
    local.y -= half.y;
    local.x = std::clamp(local.x, rect.XMin() + half.x, rect.XMax() - half.x);
    local.y = std::clamp(local.y, rect.YMin() + half.y, rect.YMax() - half.y);
    const float bob =
        m_Bob * 0.5f * (1 + std::sin(static_cast<float>(engine::Time::UnscaledElapsed()) * m_BobRate * 2 * engine::Pi));
    m_Pointer->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    m_Pointer->SetAnchoredPosition(local - rect.Center() + Vector2(0, -bob));
}
