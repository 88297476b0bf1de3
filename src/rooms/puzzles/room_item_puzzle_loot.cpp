#include "rooms/puzzles/room_item_puzzle_loot.h"

#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"
#include "rooms/traps/trap.h"
#include "ui/localization/loc_util.h"
#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_overlay_menu.h"

namespace Rooms {

namespace {

constexpr float REWARD_TOAST_SECONDS = 5;
constexpr float FAIL_TOAST_SECONDS = 1;

void Toast(const std::string& titleLoc, const std::string& descriptionLoc, float seconds) {
    ToastOverlayMenu::EnqueueToast(
        New<RuntimeToast>(LocUtil::Localize(titleLoc), LocUtil::Localize(descriptionLoc), seconds));
}

} // namespace

Routine RoomItemPuzzleLoot::OnInternalSetup() {
    Ref<ItemDispenserData> dispenser;
    Inventory loot;
    if (!GameUtil::TryGetPuzzleLootForCurrentRoom(dispenser, loot)) co_return;
    // TODO(run): a relic piece in the loot shows its TalentData::PuzzleLoot3DPrefab (loaded from the catalogue) and a
    // five-second RelicToast; owed to "Features in battle".
    Core::DebugUtil::LogOnce(
        "[RoomItemPuzzleLoot] Relic pieces in the loot are not shown yet: the chest shows its placeholder");
    for (const auto& [key, count] : loot) {
        if (Ref<CurrencyData> currency; KeyCatalog::TryGetFromCatalog(key, currency)) {
            m_LootAssetNameLoc = currency->NameLoc();
            m_LootAssetDescriptionLoc = currency->DescriptionLoc();
            break;
        }
    }
}

void RoomItemPuzzleLoot::OnInternalSetupAndSkinningComplete() {
    RoomItemTrap::OnInternalSetupAndSkinningComplete();
    m_PuzzleLoot = m_PuzzleLootPlaceholder;
    if (!m_PuzzleLoot) return;
    const auto locator = GetTransform()->FindDescendant(m_LootLocatorName);
    const auto transform = m_PuzzleLoot->GetTransform();
    transform->SetParent(locator ? locator : GetTransform(), false);
    transform->SetLocalPosition(Vector3{0.0f});
    transform->SetLocalRotation(Quaternion{1, 0, 0, 0});
    if (const auto chest = m_Trap ? Cast<TrapEffectLootChest>(m_Trap->Effect()) : nullptr;
        chest && chest->LootGiven()) {
        m_LootGiven = true;
        m_PuzzleLoot->SetActive(false);
    }
}

void RoomItemPuzzleLoot::OnEnable() {
    RoomItemTrap::OnEnable();
    BattleMessage::RegisterAction(BattleMessage::Type::LootChestOpened,
                                  Bind(this, &RoomItemPuzzleLoot::OnLootChestOpened));
}

void RoomItemPuzzleLoot::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::LootChestOpened,
                                    Bind(this, &RoomItemPuzzleLoot::OnLootChestOpened));
    RoomItemTrap::OnDisable();
}

void RoomItemPuzzleLoot::OnLootChestOpened(const BattleMessage::LootChestData&) {
    if (m_PuzzleLoot) m_PuzzleLoot->SetActive(false);
    m_LootGiven = true;
    Toast(m_LootAssetNameLoc, m_LootAssetDescriptionLoc, REWARD_TOAST_SECONDS);
}

void RoomItemPuzzleLoot::Update() {
    if (m_StartDisableExpiredLootTimer) {
        if (m_DisableExpiredLootTimer <= 0) return;
        m_DisableExpiredLootTimer -= engine::Time::DeltaTime();
        if (m_DisableExpiredLootTimer <= 0 && m_PuzzleLoot) m_PuzzleLoot->SetActive(false);
        return;
    }
    const auto chest = m_Trap ? Cast<TrapEffectLootChest>(m_Trap->Effect()) : nullptr;
    if (!chest || chest->CurrentState() != TrapEffectLootChest::State::Expired || m_LootGiven) return;
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player) || player->GetHealth()->IsDead()) return;
    m_StartDisableExpiredLootTimer = true;
    Toast(m_PuzzleFailHeaderLoc, m_PuzzleFailDescriptionLoc, FAIL_TOAST_SECONDS);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemPuzzleLoot) {
    QUOR_FIELDS(m_PuzzleLootPlaceholder, m_DisableExpiredLootTimer, m_LootLocatorName, m_PuzzleFailHeaderLoc,
                m_PuzzleFailDescriptionLoc);
}
