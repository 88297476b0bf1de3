#pragma once

#include "ui/world/world_ui_object.h"

#include <vector>

class ItemData;
class ItemDataListItem;
class Projectile2;
class SOGraphicFilter;
class TrapEffectLootChest;
enum class TrapEffectLootChestState;

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

namespace Core {
class FXInstance;
}

/// The label over an item globe: the item and how many.
class ItemWorldUIObject : public WorldUIObject {
    QUOR_TYPE(ItemWorldUIObject);

public:
    void Setup(const Ref<ItemData>& data, int quantity);
    /// Shows the label with this count, the globe's own or that of a heap it stands for, or hides it.
    void Show(bool shown, int32_t count);
    bool IsShown() const { return m_Shown; }
    int32_t ShownCount() const { return m_ShownCount; }

    Ref<ItemData> Data;
    int32_t Quantity = 0;

protected:
    void OnTeardown() override;

private:
    Ref<ItemDataListItem> m_ListItem;
    Ref<engine::CanvasGroup> m_Group;
    bool m_Shown = true;
    int32_t m_ShownCount = 0;
};

/// On an item-globe shot: a rarity glow while the globe rests on the floor, and its label above it. The labels of the
/// globes that rest keep readable together: those of one item whose tiles overlap on the screen make one tile that
/// counts them all, tiles of other items that would overlap step aside, and a tile that would cover the hero's bars
/// hides until she moves off. A globe in flight (thrown out, or flying to the hero) shows no label.
class ItemGlobeBehaviour : public engine::Behaviour {
    QUOR_TYPE(ItemGlobeBehaviour);

public:
    void Setup(const Ref<Projectile2>& projectile, const Ref<ItemData>& itemData, int quantity);
    void CleanUp();
    /// Whether it has lain still for a couple of frames.
    bool IsResting() const { return m_StillFrames >= RestingFrames; }

    const Ref<Core::FXInstance>& RarityParticles() const { return m_RarityParticles; }
    const Ref<ItemWorldUIObject>& Label() const { return m_WorldPrefabInstance; }
    /// The glow of the item's gear rarity: common for an item that is no gear, none for gear while any of the five
    /// templates is unset.
    Ref<engine::SceneObject> RarityEffect(const ItemData& item) const;

private:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override { CleanUp(); }
    /// The pass over every resting globe's label, after the world canvas has placed them for the frame.
    static void ArrangeLabels();

    static constexpr int RestingFrames = 2;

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
    int m_StillFrames = 0;
};

/// The marker over a puzzle chest: a container for each chest state, and the chest's countdown, which shows its
/// seconds only in the last nine.
class LootChestUIObject : public WorldUIObject {
    QUOR_TYPE(LootChestUIObject);

public:
    void Setup(const Ref<TrapEffectLootChest>& effect);
    /// Shows the container of the state, and the timer only for a chest with a time limit.
    void UpdateContainers(TrapEffectLootChestState state);

protected:
    void OnTeardown() override;

private:
    void Update() override;
    void OnStateChanged(TrapEffectLootChestState oldState, TrapEffectLootChestState newState);

    Ref<engine::SceneObject> m_TimerContainer;
    Ref<engine::Image> m_TimerImage;
    Ref<engine::Text> m_Timer;
    Ref<engine::SceneObject> m_TimerIcon;
    Ref<SOGraphicFilter> m_LotsOfTimeFilter;
    Ref<SOGraphicFilter> m_OutOfTimeFilter;
    std::vector<Ref<engine::SceneObject>> m_StateContainers;
    Ref<TrapEffectLootChest> m_Effect;
};
