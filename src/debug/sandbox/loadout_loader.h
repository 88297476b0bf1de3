#pragma once

#include <string>
#include <string_view>

#include "core/states/game_state.h"
#include "items/inventory.h"

class AccountDebugInventoryCollection;

/// Puts a debug loadout on the account: grants its keys as one cheat transaction, wears its gear, then asks for a
/// game state so that the account is rebuilt from what it now holds.
class LoadoutLoader {
public:
    /// An empty ID or one that names no loadout is logged as an error; then nothing changes and no state is asked for.
    static void LoadoutAccount(std::string_view accountDebugInventoryDebugId, GameState requestStateAfterLoadout);
    static void LoadoutAccount(const AccountDebugInventoryCollection& accountDebugInventoryCollection,
                               GameState requestStateAfterLoadout);

    /// What the loadout grants: a gear and the upgrade item of its level, an outfit and the upgrade of its level, or
    /// the amount of any other key. False when a row names a key that the catalog lacks, a level past the outfit's
    /// upgrades, or an item that an earlier row grants already: each is logged as an error naming the row, the other
    /// rows still count, and rows that grant the same item add up.
    static bool BuildDelta(const AccountDebugInventoryCollection& collection, Inventory& delta);
    /// Grants the delta as one cheat transaction, empties every gear slot and wears the loadout's gear.
    static void Apply(const AccountDebugInventoryCollection& collection, const Inventory& delta);

    static void Log(std::string_view msg);
    static void LogError(std::string_view msg);
    static std::string GetMessage(std::string_view msg);
};
