#pragma once

#include "ui/world/world_ui_object.h"

class ItemData;
class ItemDataListItem;
class Projectile2;

namespace Core {
class FXInstance;
}

/// The label over an item globe: the item and how many.
class ItemWorldUIObject : public WorldUIObject {
    QUOR_TYPE(ItemWorldUIObject);

public:
    void Setup(const Ref<ItemData>& data, int quantity);

    Ref<ItemData> Data;
    int32_t Quantity = 0;

protected:
    void OnTeardown() override;

private:
    Ref<ItemDataListItem> m_ListItem;
};

/// On an item-globe shot: a rarity glow while the globe rests on the floor, and its label above it.
class ItemGlobeBehaviour : public engine::Behaviour {
    QUOR_TYPE(ItemGlobeBehaviour);

public:
    void Setup(const Ref<Projectile2>& projectile, const Ref<ItemData>& itemData, int quantity);
    void CleanUp();

    const Ref<Core::FXInstance>& RarityParticles() const { return m_RarityParticles; }
    const Ref<ItemWorldUIObject>& Label() const { return m_WorldPrefabInstance; }

private:
    void Update() override;
    void OnDisable() override { CleanUp(); }
    Ref<engine::SceneObject> RarityEffect(const ItemData& item) const;

    Ref<ItemWorldUIObject> m_WorldUIPrefab;
    Ref<ItemWorldUIObject> m_WorldPrefabInstance;
    Ref<Projectile2> m_Projectile;
    Ref<Core::FXInstance> m_RarityParticles;
    Ref<engine::SceneObject> RarityCommonFX;
    Ref<engine::SceneObject> RarityUncommonFX;
    Ref<engine::SceneObject> RarityRareFX;
    Ref<engine::SceneObject> RarityEpicFX;
    Ref<engine::SceneObject> RarityLegendaryFX;
    Vector3 m_LastPosition{0};
};

// TODO(rooms/traps): LootChestUIObject, the timer and state containers of a puzzle loot chest (TrapEffectLootChest).
