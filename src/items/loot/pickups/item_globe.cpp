#include "items/loot/pickups/item_globe.h"

#include <cmath>

#include "combat/projectiles/projectile2.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/effects/fx_manager.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/display/item_data_list_item.h"
#include "items/keys/item_data.h"
#include "meta/gear/gear_data.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"

QUOR_REGISTER(ItemWorldUIObject) {
    QUOR_FIELDS(m_ListItem);
}
QUOR_REGISTER(ItemGlobeBehaviour) {
    QUOR_FIELDS(m_WorldUIPrefab, RarityCommonFX, RarityUncommonFX, RarityRareFX, RarityEpicFX, RarityLegendaryFX);
}

void ItemWorldUIObject::Setup(const Ref<ItemData>& data, int quantity) {
    Data = data;
    Quantity = quantity;
    if (m_ListItem) m_ListItem->Setup(data, quantity, nullptr);
}

void ItemWorldUIObject::OnTeardown() {
    Data = nullptr;
    WorldUIObject::OnTeardown();
}

void ItemGlobeBehaviour::Setup(const Ref<Projectile2>& projectile, const Ref<ItemData>& itemData, int quantity) {
    CleanUp();
    m_Projectile = projectile;
    m_LastPosition = GetTransform()->Position();
    const Ref<WorldUIManager> manager = WorldUIManager::Get();
    if (m_WorldUIPrefab && manager) {
        m_WorldPrefabInstance = manager->GetOrCreateUIElement(m_WorldUIPrefab, GetTransform());
        m_WorldPrefabInstance->Setup(itemData, quantity);
        // First on the world canvas, so that a label lying on the floor draws under every unit's bar and hit text:
        // a heap of drops around the hero never hides her health.
        m_WorldPrefabInstance->GetTransform()->SetAsFirstSibling();
    }
    if (const Ref<engine::SceneObject> effect = itemData ? RarityEffect(*itemData) : RarityCommonFX) {
        m_RarityParticles = Core::FXManager::Spawn(effect, GetTransform()->Position(), GetTransform()->Rotation(),
                                                   GetTransform(), false);
    }
}

Ref<engine::SceneObject> ItemGlobeBehaviour::RarityEffect(const ItemData& item) const {
    Ref<GearData> gear;
    if (!GearDB::TryGet(item.ID(), gear)) return RarityCommonFX;
    if (!RarityCommonFX || !RarityUncommonFX || !RarityRareFX || !RarityEpicFX || !RarityLegendaryFX) return nullptr;
    const std::string& rarity = gear->RarityID();
    if (rarity == "Uncommon") return RarityUncommonFX;
    if (rarity == "Rare") return RarityRareFX;
    if (rarity == "Epic") return RarityEpicFX;
    if (rarity == "Legendary") return RarityLegendaryFX;
    return RarityCommonFX;
}

void ItemGlobeBehaviour::Update() {
    if (!m_Projectile) return;
    if (!m_Projectile->KeepAlive()) {
        CleanUp();
        return;
    }
    const Vector3 position = GetTransform()->Position();
    if (position != m_LastPosition && m_RarityParticles) {
        m_RarityParticles->Stop(true);
        m_RarityParticles = nullptr;
    }
    m_LastPosition = position;
}

void ItemGlobeBehaviour::CleanUp() {
    if (m_RarityParticles) m_RarityParticles->Stop(true);
    m_RarityParticles = nullptr;
    if (m_WorldPrefabInstance) {
        if (const Ref<WorldUIManager> manager = WorldUIManager::Get()) manager->DestroyUIElement(m_WorldPrefabInstance);
        m_WorldPrefabInstance = nullptr;
    }
    m_Projectile = nullptr;
}

void LootChestUIObject::Setup(const Ref<TrapEffectLootChest>& effect) {
    if (m_Effect) m_Effect->OnStateChanged -= Bind(this, &LootChestUIObject::OnStateChanged);
    m_Effect = effect;
    if (m_Effect) m_Effect->OnStateChanged += Bind(this, &LootChestUIObject::OnStateChanged);
    UpdateContainers(TrapEffectLootChestState::None);
    if (m_Timer) m_Timer->GetSceneObject()->SetActive(false);
    if (m_TimerIcon) m_TimerIcon->SetActive(true);
    if (m_TimerImage && m_LotsOfTimeFilter) UIGraphicFilterController::Change(m_TimerImage, m_LotsOfTimeFilter);
    if (m_Timer && m_OutOfTimeFilter) UIGraphicFilterController::Change(m_Timer, m_OutOfTimeFilter);
}

void LootChestUIObject::UpdateContainers(TrapEffectLootChestState state) {
    if (m_TimerContainer) m_TimerContainer->SetActive(m_Effect && m_Effect->TimeLimit() > 0);
    for (size_t i = 0; i < m_StateContainers.size(); ++i) {
        if (m_StateContainers[i]) m_StateContainers[i]->SetActive(i == static_cast<size_t>(state));
    }
}

void LootChestUIObject::OnStateChanged(TrapEffectLootChestState, TrapEffectLootChestState newState) {
    UpdateContainers(newState);
}

void LootChestUIObject::Update() {
    constexpr auto closed = static_cast<size_t>(TrapEffectLootChestState::Closed);
    if (!m_Effect || m_StateContainers.size() <= closed || !m_StateContainers[closed] ||
        !m_StateContainers[closed]->ActiveInHierarchy())
        return;
    if (m_Effect->TimeLimit() <= 0 || m_Effect->TimeRemaining() <= 0)
        return m_StateContainers[closed]->SetActive(false);
    if (m_TimerImage) m_TimerImage->SetFillAmount(m_Effect->TimeRemainingPercent());
    const int seconds = static_cast<int>(std::ceil(m_Effect->TimeRemaining()));
    if (seconds > 9 || !m_Timer) return;
    if (!m_Timer->GetSceneObject()->ActiveSelf()) {
        m_Timer->GetSceneObject()->SetActive(true);
        if (m_TimerIcon) m_TimerIcon->SetActive(false);
        if (m_TimerImage && m_OutOfTimeFilter) UIGraphicFilterController::Change(m_TimerImage, m_OutOfTimeFilter);
    }
    m_Timer->SetText(Format("{0}", seconds));
}

void LootChestUIObject::OnTeardown() {
    if (m_Effect) m_Effect->OnStateChanged -= Bind(this, &LootChestUIObject::OnStateChanged);
    m_Effect = nullptr;
    WorldUIObject::OnTeardown();
}

QUOR_REGISTER(LootChestUIObject) {
    QUOR_FIELDS(m_TimerContainer, m_TimerImage, m_Timer, m_TimerIcon, m_LotsOfTimeFilter, m_OutOfTimeFilter,
                m_StateContainers);
}
