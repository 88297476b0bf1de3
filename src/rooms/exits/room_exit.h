#pragma once

#include <vector>

#include "core/util/assets/so_set.h"
#include "engine/scene/behaviour.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/traps/room_triggerable.h"

/// One visual variant of an exit piece, which shows while its variant is chosen.
class IEndcapVariant : public virtual Object {
public:
    virtual const SORoomEndcapVariants& Variants() const = 0;
    virtual void SetVariantActive(bool active) = 0;
    virtual Ref<engine::SceneObject> gameObject() const = 0;
};

/// Shows or hides its own object.
class RoomEndcapVariant : public engine::Behaviour, public IEndcapVariant {
    QUOR_TYPE(RoomEndcapVariant);

public:
    const SORoomEndcapVariants& Variants() const override { return m_Variants; }
    void SetVariantActive(bool active) override { GetSceneObject()->SetActive(active); }
    Ref<engine::SceneObject> gameObject() const override { return GetSceneObject(); }

    SORoomEndcapVariants m_Variants;
};

/// Chooses which variant an exit piece shows in this room: never the one that the same kind of endcap showed last, so
/// two rooms in a row look different. It also passes room triggers to the piece's animators.
class RoomExitVariantController : public RoomTriggerableAnimator {
    QUOR_TYPE(RoomExitVariantController);

public:
    /// None when the piece has fewer than two variants.
    const Ref<SORoomEndcapVariant>& Variant() const { return m_Variant; }
    /// The variants that the piece offers, in the order they were found.
    const std::vector<Ref<SORoomEndcapVariant>>& AvailableVariants() const { return m_AvaiableVariants; }
    /// Chooses, records and shows a variant, when there are two or more.
    void Initialize(const Ref<SORoomEndcap>& endcap);
    Ref<SORoomEndcapVariant> SelectVariant(const Ref<SORoomEndcap>& endcap);

private:
    void Awake() override;
    void CollectVariants();

    std::vector<Ref<IEndcapVariant>> m_Variants;
    std::vector<Ref<SORoomEndcapVariant>> m_AvaiableVariants;
    Ref<SORoomEndcapVariant> m_Variant;
    bool m_Collected = false;
};

/// Shows whether the way out of the room is open: one set of objects while it is shut, another once it opens. The exit
/// trigger sets it, so every variant of a door tells the same thing in the same way.
class RoomExitDoorLook : public engine::Behaviour {
    QUOR_TYPE(RoomExitDoorLook);

public:
    bool IsOpen() const { return m_Open; }
    void SetOpen(bool open);

private:
    void Awake() override { SetOpen(false); }

    std::vector<Ref<engine::SceneObject>> m_ShutObjects;
    std::vector<Ref<engine::SceneObject>> m_OpenObjects;
    bool m_Open = false;
};

/// Marks an exit piece: the size of its door, and the choice of its variant.
class RoomExit : public engine::Behaviour {
    QUOR_TYPE(RoomExit);

public:
    const DoorDimensions& GetDoorDimensions() const { return m_DoorDimensions; }
    void SetDoorDimensions(const DoorDimensions& door) { m_DoorDimensions = door; }
    const Ref<RoomExitVariantController>& VariantController() const { return m_VariantController; }
    void Initialize(const Ref<SORoomEndcap>& endcap);

private:
    void Awake() override;

    DoorDimensions m_DoorDimensions;
    Ref<RoomExitVariantController> m_VariantController;
};
