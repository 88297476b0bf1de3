#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/behaviour.h"
#include "rooms/room_controllable.h"

class SORoomItemSkin;
class SOTrapModel;

namespace Rooms {

class RoomItemDataRef;

/// The key that places a kind of item in the layout editor.
enum class HotKey { None, Shift5, Shift6, Shift7, Shift8, Shift9, Shift0 };

/// Something placed in a room by its layout: a spawner, a trap, a tile. The room builder makes it from its entry's
/// template and the item controller, not the room controller, takes it through the room states. It wears art from the
/// current skin under its child "Art".
class RoomItem : public engine::Behaviour, public IRoomControllable {
    QUOR_TYPE(RoomItem);

public:
    static constexpr int32_t INVALID_ID = 0;
    /// The four quarter turns about the vertical axis.
    static const std::array<Quaternion, 4>& ROTATION();

    /// Once, by the builder, right after the item is made.
    void Initialize(const Ref<RoomItemDataRef>& data);
    int32_t ID() const { return m_ID; }
    float Cost() const { return m_Cost; }
    const Ref<RoomItemDataRef>& Data() const { return m_Data; }
    const Ref<SORoomItemSkin>& CurrentSkin() const { return m_CurrentSkin; }
    void SetCurrentSkin(const Ref<SORoomItemSkin>& skin) { m_CurrentSkin = skin; }
    const Ref<engine::SceneObject>& Art() const { return m_Art; }
    void SetArt(const Ref<engine::SceneObject>& art) { m_Art = art; }
    int Width() const { return m_Width; }
    int Length() const { return m_Length; }
    HotKey EditorHotKey() const { return m_HotKey; }
    /// Sets the ID of an item that has no entry, and tells it in the object's name.
    void EditorSetID(int32_t id);

    /// Starts the item's own setup: its internal setup, then the skin of the current room.
    void RoomSetup() override;
    bool IsSetupComplete() const override { return m_SetupComplete; }
    void RoomPre() override { OnRoomPre(); }
    void RoomActive() override { OnRoomActive(); }
    void RoomComplete() override { OnRoomComplete(); }
    void RoomPost() override { OnRoomPost(); }
    void RoomTeardown() override { OnRoomTeardown(); }

    /// After every item of the room is made and registered, so that references to others resolve.
    virtual void OnInitialize() {}
    virtual void OnRoomSetup() {}
    virtual void OnRoomPre() {}
    virtual void OnRoomActive() {}
    virtual void OnRoomComplete() {}
    virtual void OnRoomPost() {}
    virtual void OnRoomTeardown() {}
    /// False keeps the item registered from room to room.
    virtual bool RemoveFromModel() const { return true; }
    virtual Color GizmoColor() const { return {1, 0, 0, 1}; }
    virtual float GizmosTileHeight() const { return 0; }
    virtual bool TryGetNameOverride(std::string& name) const { return false; }
    virtual void SetCost(float cost) {}

    /// A new skin calls `OnSkinChanged`; the same one again `RefreshSkin`; none clears the art.
    void ChangeSkin(const Ref<SORoomItemSkin>& skin);
    /// Replaces the art with a copy of the template, turned by a random quarter when asked.
    void AttachArt(const Ref<engine::SceneObject>& prefab, bool randomizeRotation);
    /// The current skin's art for the model.
    void AttachArt(const Ref<SOTrapModel>& model);
    virtual void ClearArt();

protected:
    virtual Routine OnInternalSetup();
    virtual void OnInternalSetupAndSkinningComplete() {}
    virtual void RefreshSkin() {}
    virtual void OnSkinChanged() {}

    float m_Cost = 1;
    int m_Width = 1;
    int m_Length = 1;
    HotKey m_HotKey = HotKey::None;
    Ref<RoomItemDataRef> m_Data;
    bool m_SetupComplete = false;
    Ref<engine::Transform> m_ArtRoot;
    Ref<SORoomItemSkin> m_CurrentSkin;
    Ref<engine::SceneObject> m_Art;
    int32_t m_ID = INVALID_ID;

private:
    Routine Setup();
};

/// Marks places inside item templates.
class RoomItemPositioner : public engine::Behaviour {};

} // namespace Rooms
