#pragma once

#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

namespace engine {
class RectTransform;
}

/// The battle HUD's word that a room is cleared and where its way out is. From the room's Post until the next room it
/// shows its banner, and keeps its pointer over the exit's doorway as the camera sees it, held inside its own
/// rectangle: a door that the top bar covers, or that lies beyond the view, is still pointed at from the top of that
/// rectangle. The last room of a chapter has no way on, and shows nothing.
class ExitPointer : public engine::Behaviour {
    QUOR_TYPE(ExitPointer);

public:
    bool IsShown() const { return m_Shown; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void Show(bool shown);
    void PlacePointer();

    Ref<engine::RectTransform> m_Pointer;
    Ref<engine::SceneObject> m_Banner;
    /// How far the pointer bobs towards the door, in canvas units, and how often a second.
    float m_Bob = 14;
    float m_BobRate = 1.6f;
    bool m_Shown = false;
};
