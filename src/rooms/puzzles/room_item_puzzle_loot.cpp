/*
 * Presents a puzzle chest's reward from room setup until it is won or lost. Setup finds the room's
 * loot, picks the texts and loads a relic's model; once skinning is complete, the model or the
 * placeholder is put on the locator. From then on there are two ways out: the chest-opened message
 * hides the reward and shows what was won, or Update sees the chest expire, reports the failure
 * and hides the reward after a delay. m_LootGiven keeps the second from following the first.
 */
#include "rooms/puzzles/room_item_puzzle_loot.h"

#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "content/bundles/abm.h"
#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/ui/relic_toast.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"
#include "rooms/traps/trap.h"
#include "ui/toasts/toast_data.h"
#include "ui/toasts/toast_overlay_menu.h"

namespace Rooms {

namespace {

constexpr float REWARD_TOAST_SECONDS = 5;
constexpr float FAIL_TOAST_SECONDS = 1;

// Takes localization keys and looks the texts up when the toast is queued.
void Toast(const std::string& titleLoc, const std::string& descriptionLoc, float seconds) {
    ToastOverlayMenu::EnqueueToast(
        New<RuntimeToast>(LocUtil::Localize(titleLoc), LocUtil::Localize(descriptionLoc), seconds));
}

/// The first relic piece that the loot holds, in its order.
Ref<TalentData> FirstTalent(const Inventory& loot, bool countedOnly) {
    // With `countedOnly`, entries of zero or less are passed over. Setup does without it, as it
    // only needs to know which relic to show; the opened chest uses it, so that a relic entry with
    // count 0 brings up no relic toast. Returns null if no key is a relic.
    for (const auto& [key, count] : loot) {
        if (countedOnly && count <= 0) continue;
        if (Ref<TalentData> talent; TalentDB::TryGet(key, talent)) return talent;
    }
    return nullptr;
}

} // namespace

// Each early return leaves m_LootAssetHandle unset, and the placeholder then serves as the reward.
// Without any puzzle loot the texts stay empty as well.
Routine RoomItemPuzzleLoot::OnInternalSetup() {
    Ref<ItemDispenserData> dispenser;
    Inventory loot;
    if (!GameUtil::TryGetPuzzleLootForCurrentRoom(dispenser, loot)) co_return;
    const Ref<TalentData> talent = FirstTalent(loot, false);
    if (!talent) {
        // Loot without a relic takes its toast texts from the first currency in it and loads no
        // model.
        for (const auto& [key, count] : loot) {
            if (Ref<CurrencyData> currency; KeyCatalog::TryGetFromCatalog(key, currency)) {
                m_LootAssetNameLoc = currency->NameLoc();
                m_LootAssetDescriptionLoc = currency->DescriptionLoc();
                break;
            }
        }
        co_return;
    }
    m_LootAssetPrefabName = talent->PuzzleLoot3DPrefab();
    m_LootAssetNameLoc = talent->NameLoc();
    m_LootAssetDescriptionLoc = talent->DescriptionLoc();
    m_LootGiven = false;
    // The texts are already set at this point, so only the model is missing.
    if (m_LootAssetPrefabName.empty()) {
        Core::DebugUtil::LogOnce(Concat("[RoomItemPuzzleLoot] The relic piece ", talent->ID(),
                                        " names no puzzle model: the chest shows its placeholder"));
        co_return;
    }
    const Ref<ABM> manager = ContentABM::Instance();
    m_LootAssetHandle =
        manager ? manager->LoadAssetAsyncFromCatalog<engine::SceneObject>(m_LootAssetPrefabName) : nullptr;
    // With a handle, the routine waits frame by frame until the load is done, so that the asset
    // can be asked for when the reward is placed.
    if (!m_LootAssetHandle) co_return;
    while (!m_LootAssetHandle->IsDone()) co_await engine::NextFrame{};
}

void RoomItemPuzzleLoot::OnInternalSetupAndSkinningComplete() {
    RoomItemTrap::OnInternalSetupAndSkinningComplete();
    m_PuzzleLoot = m_PuzzleLootPlaceholder;
    // A missing handle and a load that brought no asset end the same way: the placeholder stays
    // visible and is the reward.
    if (const Ref<engine::SceneObject> model = m_LootAssetHandle ? m_LootAssetHandle->GetAsset() : nullptr) {
        m_PuzzleLoot = engine::Instantiate(model, GetTransform());
        if (m_PuzzleLootPlaceholder) m_PuzzleLootPlaceholder->SetActive(false);
    }
    if (!m_PuzzleLoot) return;
    const auto locator = GetTransform()->FindDescendant(m_LootLocatorName);
    const auto transform = m_PuzzleLoot->GetTransform();
    // Without a locator in the skinned art the reward sits at the room item's own origin. Position
    // and rotation are then cleared, so the locator alone decides them.
    transform->SetParent(locator ? locator : GetTransform(), false);
    transform->SetLocalPosition(Vector3{0.0f});
    transform->SetLocalRotation(Quaternion{1, 0, 0, 0});
    // A chest that has already paid out hides the reward at once, without a toast, and the flag
    // keeps Update from reporting a failure.
    if (const auto chest = m_Trap ? Cast<TrapEffectLootChest>(m_Trap->Effect()) : nullptr;
        chest && chest->LootGiven()) {
        m_LootGiven = true;
        m_PuzzleLoot->SetActive(false);
    }
}

void RoomItemPuzzleLoot::OnRoomTeardown() {
    RoomItemTrap::OnRoomTeardown();
    if (m_LootAssetHandle) m_LootAssetHandle->Unload();
    // Cleared so that a second teardown does not unload the same handle again.
    m_LootAssetHandle = nullptr;
}

void RoomItemPuzzleLoot::OnEnable() {
    RoomItemTrap::OnEnable();
    BattleMessage::RegisterAction(BattleMessage::Type::LootChestOpened,
                                  Bind(this, &RoomItemPuzzleLoot::OnLootChestOpened));
}

void RoomItemPuzzleLoot::OnDisable() {
    // Must name the same object and method as OnEnable does, or the registration would outlive the
    // enabled state.
    BattleMessage::DeregisterAction(BattleMessage::Type::LootChestOpened,
                                    Bind(this, &RoomItemPuzzleLoot::OnLootChestOpened));
    RoomItemTrap::OnDisable();
}

void RoomItemPuzzleLoot::OnLootChestOpened(const BattleMessage::LootChestData& data) {
    if (m_PuzzleLoot) m_PuzzleLoot->SetActive(false);
    m_LootGiven = true;
    // Goes by what the chest really paid, not by what setup expected; without a counted relic, the
    // texts chosen in setup are shown.
    if (Ref<TalentData> talent = FirstTalent(data.Result, true))
        return ToastOverlayMenu::EnqueueToast(New<RelicToast>(std::move(talent), REWARD_TOAST_SECONDS));
    Toast(m_LootAssetNameLoc, m_LootAssetDescriptionLoc, REWARD_TOAST_SECONDS);
}

// Works in two phases: it first watches for the chest to expire, then counts down to hiding the
// reward. With the default of 2 seconds and frames of 0.5, the fourth frame of the countdown
// reaches 0 and hides it; after that the first check ends every call.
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
    // A dead player gets no failure toast. The flag below is still unset then, so the test is
    // repeated next frame.
    if (!GameUtil::TryGetMainPlayer(player) || player->GetHealth()->IsDead()) return;
    // Ends the watching phase, so the failure toast is queued just once.
    m_StartDisableExpiredLootTimer = true;
    Toast(m_PuzzleFailHeaderLoc, m_PuzzleFailDescriptionLoc, FAIL_TOAST_SECONDS);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemPuzzleLoot) {
    QUOR_FIELDS(m_PuzzleLootPlaceholder, m_DisableExpiredLootTimer, m_LootLocatorName);
    QUOR_FIELD(m_PuzzleFailHeaderLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PuzzleFailDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
}
