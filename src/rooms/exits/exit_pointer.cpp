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
    QUOR_FIELDS(m_Pointer, m_Banner, m_BannerTop, m_BannerGap, m_Bob, m_BobRate);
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
    if (m_Banner) m_Banner->GetSceneObject()->SetActive(shown);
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
    PointAt(local, screen.z <= 0);
}

namespace {

/// Puts the middle of a child, whatever its pivot, at a point of its parent's rectangle.
void CentreAt(engine::RectTransform& child, Vector2 centre, const engine::Rect& parent) {
    child.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    child.SetAnchoredPosition(centre - parent.Center() + (child.Pivot() - Vector2(0.5f)) * child.Size());
}

} // namespace

void ExitPointer::PointAt(Vector2 door, bool doorBehind) {
    const auto area = Cast<engine::RectTransform>(GetTransform());
    if (!m_Pointer || !area) return;
    const engine::Rect rect = area->GetRect();
    const Vector2 half = m_Pointer->Size() * 0.5f;
    const Vector2 centre = PointerCentre(rect, m_Pointer->Size(), door, doorBehind);
    const float bob =
        m_Bob * 0.5f * (1 + std::sin(static_cast<float>(engine::Time::UnscaledElapsed()) * m_BobRate * 2 * engine::Pi));
    CentreAt(*m_Pointer, centre - Vector2(0, bob), rect);
    if (!m_Banner) return;
    // The banner keeps clear of the whole bob, so that it moves only as the pointer travels, not at every bob.
    const engine::Rect reach(centre.x - half.x, centre.y - half.y - m_Bob, half.x * 2, half.y * 2 + m_Bob);
    CentreAt(*m_Banner, PlaceBanner(rect, reach, m_Banner->Size(), m_BannerTop, m_BannerGap).Center(), rect);
}

Vector2 ExitPointer::PointerCentre(const engine::Rect& area, Vector2 pointerSize, Vector2 door, bool doorBehind) {
    const Vector2 half = pointerSize * 0.5f;
    if (doorBehind) door.y = area.YMax();
    // The pointer stands below the doorway, its tip at the door.
    return {std::clamp(door.x, area.XMin() + half.x, area.XMax() - half.x),
            std::clamp(door.y - half.y, area.YMin() + half.y, area.YMax() - half.y)};
}

engine::Rect ExitPointer::PlaceBanner(const engine::Rect& area, const engine::Rect& pointerReach, Vector2 bannerSize,
                                      float restTop, float gap) {
    const float x = area.Center().x - bannerSize.x * 0.5f;
    const engine::Rect rest(x, area.YMax() - restTop - bannerSize.y, bannerSize.x, bannerSize.y);
    const engine::Rect clear(pointerReach.x - gap, pointerReach.y - gap, pointerReach.width + 2 * gap,
                             pointerReach.height + 2 * gap);
    if (!rest.Overlaps(clear)) return rest;
    const engine::Rect below(x, clear.YMin() - bannerSize.y, bannerSize.x, bannerSize.y);
    const engine::Rect above(x, clear.YMax(), bannerSize.x, bannerSize.y);
    const bool belowFits = below.YMin() >= area.YMin();
    const bool aboveFits = above.YMax() <= area.YMax();
    // A pointer high in the band pushes the banner down, one low in it lifts the banner over it; where only one side
    // has room, that side.
    const bool pointerHigh = pointerReach.Center().y >= rest.Center().y;
    if (belowFits && (pointerHigh || !aboveFits)) return below;
    if (aboveFits) return above;
    return below;
}
