#pragma once

#include "engine/physics/collider.h"
#include "rooms/items/room_item.h"

class CombatUnit;
class Projectile2;
class SOHit;
class SOProjectileSpawnSource;

namespace engine {
class Animator;
}

/// Opens once a room, when the hero walks into it, and half a second later sends off the projectile of its template
/// from its own position, away from the hero.
class RoomItemTreasure : public Rooms::RoomItem, public engine::ITriggerListener {
    QUOR_TYPE(RoomItemTreasure);

public:
    Color GizmoColor() const override { return {1, 1, 0, 1}; }
    void OnTriggerEnter(const Ref<engine::Collider>& other) override;
    bool IsTriggered() const { return m_Triggered; }

protected:
    void OnSkinChanged() override {}

private:
    Routine DelayTreasure(Ref<CombatUnit> hitter);

    Ref<engine::Animator> m_Anim;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    Ref<Projectile2> m_ProjectilePrefab;
    bool m_Triggered = false;
};
