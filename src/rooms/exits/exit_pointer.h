#pragma once

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

namespace engine {
class RectTransform;
}

/// The battle HUD's word that a room is cleared and where its way out is. From the room's Post until the next room it
/// shows its banner, and keeps its pointer over the exit's doorway as the camera sees it, held inside its own
/// rectangle: a door that the top bar covers, or that lies beyond the view, is still pointed at from the top of that
/// rectangle. The banner gives way to the pointer, so that the two never overlap. The last room of a chapter has no way
/// on, and shows nothing.
class ExitPointer : public engine::Behaviour {
    QUOR_TYPE(ExitPointer);

public:
    bool IsShown() const { return m_Shown; }

    /// Places the pointer under a door at this point of the area's space (or beyond its top, for a door behind the
    /// camera), and the banner clear of it.
    void PointAt(Vector2 door, bool doorBehind);
    /// The pointer's centre in the area's space, before its bob: below the door, its tip at the doorway, held inside
    /// the area; a door behind the camera is pointed at from the area's top.
    static Vector2 PointerCentre(const engine::Rect& area, Vector2 pointerSize, Vector2 door, bool doorBehind);
    /// Where the banner stands, in the area's space: at its rest, `restTop` below the area's top, unless the pointer's
    /// reach (its rectangle, down to the lowest point of its bob) would overlap it there; then on the far side of the
    /// pointer from the rest, kept inside the area where it fits, `gap` clear of the pointer's reach.
    static engine::Rect PlaceBanner(const engine::Rect& area, const engine::Rect& pointerReach, Vector2 bannerSize,
                                    float restTop, float gap);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void Show(bool shown);
    void PlacePointer();

    Ref<engine::RectTransform> m_Pointer;
    Ref<engine::RectTransform> m_Banner;
    /// How far below the area's top the banner's top rests, and how far it keeps from the pointer, in canvas units.
    float m_BannerTop = 200;
    float m_BannerGap = 16;
    /// How far the pointer bobs towards the door, in canvas units, and how often a second.
    float m_Bob = 14;
    float m_BobRate = 1.6f;
    bool m_Shown = false;
};
