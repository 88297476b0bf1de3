/*
 * Puts a debug loadout on the account: finds its collection of rows, turns them into one inventory
 * delta, routes that as a transaction, wears the gear and requests a game state. Each row with a
 * known key goes through a `RowGrant`, which writes into the delta shared by the whole loadout, so
 * a second grant of the same id can be noticed. Faulty rows are logged and do not stop the rest.
 */
#include "debug/sandbox/loadout_loader.h"

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/logging/str.h"
#include "debug/cheatmenu/account_debug_inventory_db.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_upgrade_data.h"

namespace {

/// The slots are emptied in this order before the loadout's gear is worn.
constexpr const char* ClearedSlots[] = {"Amulet",  "Backpack", "Bracelet", "Relic01",
                                        "Relic02", "Ring01",   "Ring02",   "Weapon"};

/// Adds what one row grants to the loadout's delta, and tells whether the row was sound.
class RowGrant {
public:
    // Keeps references to the row and the delta, so both must outlive it; `BuildDelta` makes one
    // for a single call.
    RowGrant(const AccountDebugInventoryData& row, Inventory& delta) : m_Row(row), m_Delta(delta) {}

    // For gear and outfits the quantity is a level, not an amount. Gear with quantity 1 grants
    // only the item, and with 3 the item and its upgrade for level 3; a plain key with quantity 3
    // grants three of it.
    bool Add(const KeyData& key) {
        if (const auto* gear = dynamic_cast<const GearData*>(&key)) {
            Grant(gear->ID(), 1);
            if (m_Row.Quantity() > 1) Grant(GearUpgradeDB::GetUpgradeDataID(*gear, m_Row.Quantity()), 1);
        } else if (const auto* outfit = dynamic_cast<const BaseOutfitData*>(&key)) {
            Grant(outfit->ID(), 1);
            if (m_Row.Quantity() >= 2) AddOutfitUpgrade(*outfit);
        } else {
            Grant(key.ID(), m_Row.Quantity());
        }
        return m_Sound;
    }

private:
    void AddOutfitUpgrade(const BaseOutfitData& outfit) {
        Ref<IOutfitUpgradeData> upgrade = outfit.FirstUpgrade();
        // Level 2 is the first upgrade, hence the 2 taken off: level 4 takes two steps along the
        // chain. If the chain ends early, `upgrade` is null and the row is reported, though the
        // outfit itself is already granted.
        for (int step = 0; upgrade && step < m_Row.Quantity() - 2; ++step) upgrade = upgrade->NextUpgrade();
        if (upgrade) return Grant(upgrade->ID(), 1);
        Fault(Concat("asks for level ", m_Row.Quantity(), " of outfit [", outfit.ID(), "], which has no such upgrade"));
    }

    void Grant(const std::string& id, int32_t amount) {
        // A repeated id is reported but still added: rows of 100 and 50 for one key give 150.
        if (FindValue(m_Delta, id)) Fault(Concat("grants [", id, "], which an earlier row grants already"));
        m_Delta.Increase(id, amount);
    }

    void Fault(std::string_view what) {
        LoadoutLoader::LogError(Concat("Row [", m_Row.ID(), "] of loadout [", m_Row.DebugID(), "] ", what));
        m_Sound = false;
    }

    const AccountDebugInventoryData& m_Row;
    Inventory& m_Delta;
    bool m_Sound = true;
};

void WearGear(const AccountDebugInventoryCollection& collection) {
    const Ref<AccountGear> gear = QuorAccount::Gear();
    for (const char* slotID : ClearedSlots) {
        // A slot name that the database does not know is passed over.
        if (const Ref<GearSlotData> slot = GearSlotDB::GetOrDefault(slotID)) gear->UnequipSlot(*slot);
    }
    for (const Ref<AccountDebugInventoryData>& row : collection.List()) {
        const Ref<GearSlotData> slot = row->EquippedSlot();
        // Rows without a slot, and rows whose key is not gear, are granted but not worn.
        if (!slot || !GearDB::Contains(row->KeyID())) continue;
        for (const Ref<GearInstance>& instance : gear->GetGearInstances()) {
            const Ref<GearData> data = instance->GearData();
            if (!data || data->ID() != row->KeyID()) continue;
            gear->TryEquipGear(slot.Get(), instance);
            // Only the first matching instance is tried, so a row equips at most one piece.
            break;
        }
    }
}

} // namespace

void LoadoutLoader::LoadoutAccount(std::string_view accountDebugInventoryDebugId, GameState requestStateAfterLoadout) {
    // An empty or unknown id returns before anything is granted, and then no state is requested
    // either.
    if (accountDebugInventoryDebugId.empty()) return LogError("AccountDebugInventory DebugId provide is null or empty");
    Ref<AccountDebugInventoryCollection> collection;
    if (!AccountDebugInventoryDB::TryGetCollection(accountDebugInventoryDebugId, collection)) {
        return LogError(
            Concat("No AccountDebugInventoryCollection found with DebugId[", accountDebugInventoryDebugId, "]"));
    }
    LoadoutAccount(*collection, requestStateAfterLoadout);
}

void LoadoutLoader::LoadoutAccount(const AccountDebugInventoryCollection& accountDebugInventoryCollection,
                                   GameState requestStateAfterLoadout) {
    Log(Format("New Loadout [{0}] with [{1}] size", accountDebugInventoryCollection.DebugID(),
               accountDebugInventoryCollection.Count()));
    // A faulty row is reported where it is met; the play test goes on with what the other rows give.
    Inventory delta;
    BuildDelta(accountDebugInventoryCollection, delta);
    Apply(accountDebugInventoryCollection, delta);
    // Comes last, so the transaction is routed and the gear put on before the change of state is
    // asked for.
    GameStateManager::RequestState(requestStateAfterLoadout);
}

bool LoadoutLoader::BuildDelta(const AccountDebugInventoryCollection& collection, Inventory& delta) {
    bool sound = true;
    for (const Ref<AccountDebugInventoryData>& row : collection.List()) {
        Ref<KeyData> key;
        if (KeyCatalog::TryGetFromCatalog(row->KeyID(), key)) {
            // `&=` does not short-circuit, so `Add` still runs for the rows after a faulty one.
            sound &= RowGrant(*row, delta).Add(*key);
            continue;
        }
        LogError(Concat("Row [", row->ID(), "] of loadout [", row->DebugID(), "] names the unknown key [", row->KeyID(),
                        "]"));
        sound = false;
    }
    return sound;
}

void LoadoutLoader::Apply(const AccountDebugInventoryCollection& collection, const Inventory& delta) {
    CheatMessage::Route(
        CheatMessage::Type::Transaction,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
    // Must follow the transaction, because it looks for the granted pieces among the account's
    // gear instances.
    WearGear(collection);
}

void LoadoutLoader::Log(std::string_view msg) {
    engine::Log::Info(GetMessage(msg));
}

void LoadoutLoader::LogError(std::string_view msg) {
    engine::Log::Error(GetMessage(msg));
}

std::string LoadoutLoader::GetMessage(std::string_view msg) {
    return Concat("[Loadout Loader] ", msg);
}
