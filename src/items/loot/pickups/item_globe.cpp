#include "items/loot/pickups/item_globe.h"

#include "combat/projectiles/projectile2.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "items/display/item_data_list_item.h"
#include "items/keys/item_data.h"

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
    }
    if (const Ref<engine::SceneObject> effect = itemData ? RarityEffect(*itemData) : RarityCommonFX) {
        m_RarityParticles = Core::FXManager::Spawn(effect, GetTransform()->Position(), GetTransform()->Rotation(),
                                                   GetTransform(), false);
    }
}

Ref<engine::SceneObject> ItemGlobeBehaviour::RarityEffect(const ItemData&) const {
    // TODO(meta/gear): a gear row with the item's ID picks the effect of its rarity ("Uncommon", "Rare", "Epic",
    // "Legendary", else common), and none at all while any of the five templates is unset.
    Core::DebugUtil::LogOnce("[ItemGlobeBehaviour] Every globe glows as common until gear has rarities");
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
