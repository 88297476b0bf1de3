#pragma once

#include <string>

#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/traps/trap_effect_animator_controller.h"

namespace Rooms {

/// Anything that can drive a switchable item: a stand-alone switch, another switchable, a pillar's node button.
class IRoomItemSwitch : public virtual Object {
public:
    virtual bool SwitchedOn() const = 0;
    virtual const Ref<engine::Transform>& SwitchTransform() const = 0;
};

/// A switch placed on its own. Every switch starts off in every room, whatever its layout entry says.
class RoomItemSwitchBase : public RoomItem, public IRoomItemSwitch {
    QUOR_TYPE(RoomItemSwitchBase);

public:
    const Ref<engine::Transform>& SwitchTransform() const override { return GetTransform(); }
};

/// Toggles each time the player steps into its radius; standing on it changes nothing further. It works in every
/// room state.
class RoomItemSwitchLever : public RoomItemSwitchBase {
    QUOR_TYPE(RoomItemSwitchLever);

public:
    bool SwitchedOn() const override { return m_Switch; }
    void SetSwitch(bool on);
    void OnRoomSetup() override;

protected:
    /// The lever keeps its template's art.
    void OnSkinChanged() override {}

private:
    void Update() override;
    void ShowLayers() const;

    float m_Radius = 0.2f;
    Ref<engine::SceneObject> m_OnLayer;
    Ref<engine::SceneObject> m_OffLayer;
    bool m_Switch = false;
    bool m_ToucingPlayer = false;
};

/// On while the player stands on its footprint, from the room's Active state on.
class RoomItemSwitchPressPlate : public RoomItemSwitchBase {
    QUOR_TYPE(RoomItemSwitchPressPlate);

public:
    bool SwitchedOn() const override { return m_Switch; }
    virtual void SetSwitch(bool on);
    /// Whether the player's root is within the footprint widened by the player's horizontal extent on both axes.
    bool IsPressPlateOn() const;

protected:
    void OnInternalSetupAndSkinningComplete() override;
    void OnSkinChanged() override;
    void UpdateAnimator();

    TrapEffectAnimatorController m_AnimatorController;
    bool m_Skinned = true;
    bool m_Switch = false;

private:
    void Update() override;
};

/// A circle, the larger side of its footprint across, that is on while the player stands inside it. Zones are placed
/// on press zones.
class RoomItemSwitchPressZone : public RoomItemSwitchBase {
    QUOR_TYPE(RoomItemSwitchPressZone);

public:
    bool SwitchedOn() const override { return m_Switch; }
    virtual void SetSwitch(bool on);
    bool IsPressZoneOn() const;
    /// The ID of the zone's item, once a zone is placed here.
    const std::string& ZoneID() const { return m_ZoneID; }
    /// Places a zone's art on this press zone.
    void AddArtGameObject(const Ref<engine::SceneObject>& art);

protected:
    void OnSkinChanged() override {}

private:
    void Update() override;

    std::string m_ZoneID;
    bool m_Switch = false;
};

/// Whether the room lets plates and zones be pressed: a chapter director past Pre, a unit manager and a main player,
/// whose root position and horizontal extent are given.
bool TryGetPressingPlayer(Vector3& position, float& extent);

} // namespace Rooms

/// A press plate that stays on for the rest of the room once pressed.
class RoomItemSwitchPressPlateNonReset : public Rooms::RoomItemSwitchPressPlate {
    QUOR_TYPE(RoomItemSwitchPressPlateNonReset);

public:
    void SetSwitch(bool on) override;

protected:
    void OnSkinChanged() override;
};

/// The layout entry of a stand-alone switch. No game code reads `m_DefaultSwitchState`.
class RoomItemSwitchDataRef : public Rooms::RoomItemDataRef {
    QUOR_TYPE(RoomItemSwitchDataRef);

public:
    bool m_DefaultSwitchState = true;
};
