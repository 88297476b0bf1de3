#include <set>

#include "apps/server/command.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"

namespace server {

namespace {

/// One piece as the client names it: its gear item at level 1, else its upgrade item.
struct Piece {
    const Json* Gear = nullptr;
    std::string UpgradeID;
    int Level = 1;

    const std::string& GearID() const { return Gear->At("ID").AsString(); }
    const std::string& Slot() const { return Gear->At("Slot").AsString(); }
    const std::string& Rarity() const { return Gear->At("Rarity").AsString(); }
    /// The item under which the client knows it.
    const std::string& ItemID() const { return UpgradeID.empty() ? GearID() : UpgradeID; }
};

std::string UpgradeID(std::string_view gearID, int level) {
    return Format("GrUp{0}_{1:00}", gearID, level);
}

/// Throws for an ID that is neither a gear item nor an upgrade item.
Piece FindPiece(const Tables& tables, const std::string& itemID) {
    if (const Json* gear = tables.Find("GearData", itemID)) return {.Gear = gear};
    if (const Json* upgrade = tables.Find("GearUpgradeData", itemID)) {
        const std::string& gearID = upgrade->At("GearDataID").AsString();
        return {.Gear = &tables.Get("GearData", gearID),
                .UpgradeID = itemID,
                .Level = engine::Saturate<int>(upgrade->At("Level").AsInt64())};
    }
    throw Refusal(Concat("'", itemID, "' is no gear"));
}

/// Pieces at level 1 are the copies of the gear item that no upgrade item raises.
int32_t HeldOfLevel(const Tables& tables, const Account& account, const Piece& piece) {
    if (!piece.UpgradeID.empty()) return std::min(account.Count(piece.UpgradeID), account.Count(piece.GearID()));
    int64_t raised = 0;
    for (const Json& upgrade : tables.Rows("GearUpgradeData")) {
        if (upgrade.At("GearDataID").AsString() == piece.GearID()) raised += account.Count(upgrade.At("ID").AsString());
    }
    return engine::Saturate<int32_t>(account.Count(piece.GearID()) - raised);
}

void RequireHeld(const Tables& tables, const Account& account, const Piece& piece, int32_t count) {
    if (HeldOfLevel(tables, account, piece) < count) {
        throw Refusal(Concat("The account does not hold ", count, " of '", piece.ItemID(), "'"));
    }
}

int RarityIndex(const Tables& tables, std::string_view rarity) {
    const std::vector<Json>& rows = tables.Rows("GearRarityData");
    for (size_t index = 0; index < rows.size(); ++index) {
        if (rows[index].At("ID").AsString() == rarity) return static_cast<int>(index);
    }
    throw Refusal(Concat("GearRarityData has no row '", rarity, "'"));
}

const Json& SetRow(const Tables& tables, const Piece& piece) {
    for (const Json& row : tables.Rows("GearUpgradeSetData")) {
        if (row.At("GearSlotString").AsString() == piece.Slot() && row.At("GearRarityID").AsString() == piece.Rarity())
            return row;
    }
    throw Refusal(Concat("No gear set row for ", piece.Slot(), " and ", piece.Rarity()));
}

/// The bag of one level from one of a set row's maps; empty when the map has no such level.
Inventory LevelBag(const Json& set, std::string_view map, int level) {
    const Json* bag = set.At(map).Find(engine::ToString(level));
    return bag ? ReadInventory(*bag) : Inventory();
}

/// Takes one piece out: its gear item, and its upgrade item above level 1.
void RemovePiece(Account& account, const Piece& piece) {
    Inventory removal{{piece.GearID(), 1}};
    if (!piece.UpgradeID.empty()) removal[piece.UpgradeID] = 1;
    account.Spend(removal);
}

/// The signed changes of the items that the command touched.
Json Changes(const Account& account, const Inventory& before, const std::set<std::string>& touched) {
    Inventory changes;
    for (const std::string& item : touched) {
        const int64_t change = int64_t{account.Count(item)} - before.Quantity(item);
        if (change != 0) changes.Increase(item, change);
    }
    return Json::Object({{"rewards", Json::Object({{"items", WriteInventory(changes)}})}});
}

void Touch(std::set<std::string>& touched, const Inventory& items) {
    for (const auto& [item, count] : items) touched.insert(item);
}

} // namespace

// The piece rises one level: the cost row of the next level of its set is paid, and its upgrade item is swapped for
// the next one (a piece at level 1 gains the level-2 item).
QUOR_SERVER_COMMAND(Online, "item.gear_upgrade") {
    const Tables& tables = call.GetTables();
    Account& account = call.GetAccount();
    const Piece piece = FindPiece(tables, call.Text("gear_id"));
    RequireHeld(tables, account, piece, 1);
    const Json& rarity = tables.Get("GearRarityData", piece.Rarity());
    if (piece.Level >= rarity.At("MaxGearLevel").AsInt64())
        throw Refusal(Concat("'", piece.ItemID(), "' is at its maximum level"));
    const std::string next = UpgradeID(piece.GearID(), piece.Level + 1);
    if (!tables.Find("GearUpgradeData", next)) throw Refusal(Concat("There is no upgrade item '", next, "'"));
    const Inventory cost = LevelBag(SetRow(tables, piece), "_ServerUpgradeCosts", piece.Level + 1);
    if (cost.empty()) throw Refusal(Concat("Level ", piece.Level + 1, " of '", piece.GearID(), "' has no cost"));

    const Inventory before = account.Items();
    std::set<std::string> touched{next};
    Touch(touched, cost);
    account.Spend(cost);
    if (!piece.UpgradeID.empty()) {
        account.Spend({{piece.UpgradeID, 1}});
        touched.insert(piece.UpgradeID);
    }
    account.Apply({{next, 1}});
    return Changes(account, before, touched);
}

// The piece goes, and the dismantle row of its level is granted.
QUOR_SERVER_COMMAND(Online, "item.gear_dismantle") {
    const Tables& tables = call.GetTables();
    Account& account = call.GetAccount();
    const Piece piece = FindPiece(tables, call.Text("gear_id"));
    RequireHeld(tables, account, piece, 1);
    const Inventory reward = LevelBag(SetRow(tables, piece), "_ServerDismantleRewards", piece.Level);

    const Inventory before = account.Items();
    std::set<std::string> touched{piece.GearID(), piece.ItemID()};
    Touch(touched, reward);
    RemovePiece(account, piece);
    account.Apply(reward);
    return Changes(account, before, touched);
}

// The base and the ingredients (pieces of the base's rarity, or kits of it, as many in all as the fusion row's cost
// less one, and no more kits than it allows) are consumed, and the base's family member of the next rarity comes at
// the base's level. Each consumed ingredient piece refunds by its own set row and level; the base refunds nothing,
// since its level goes on in the new piece, and kits refund nothing.
QUOR_SERVER_COMMAND(Online, "item.gear_fusion") {
    const Tables& tables = call.GetTables();
    Account& account = call.GetAccount();
    const Piece base = FindPiece(tables, call.Text("gear_id"));
    const Inventory ingredients = call.Counts("ingredients");
    const int rarity = RarityIndex(tables, base.Rarity());
    if (rarity + 1 >= static_cast<int>(tables.Rows("GearRarityData").size()))
        throw Refusal(Concat("'", base.GearID(), "' is of the last rarity"));
    const Json* fusion = nullptr;
    for (const Json& row : tables.Rows("GearFusionData")) {
        if (row.At("GearSlot").AsString() == base.Slot() && row.At("GearRarity").AsString() == base.Rarity())
            fusion = &row;
    }
    if (!fusion) throw Refusal(Concat("No fusion of ", base.Slot(), " at ", base.Rarity()));

    // Check the ingredients before anything changes.
    int64_t pieces = 0;
    int64_t kits = 0;
    std::vector<std::pair<Piece, int32_t>> gearIngredients;
    for (const auto& [item, count] : ingredients) {
        if (count <= 0) throw Refusal(Concat("An ingredient count of ", count, " for '", item, "'"));
        pieces += count;
        if (const Json* kit = tables.Find("GearKitData", item)) {
            if (kit->At("Rarity").AsString() != base.Rarity()) throw Refusal(Concat("'", item, "' is another rarity"));
            if (account.Count(item) < count)
                throw Refusal(Concat("The account does not hold ", count, " of '", item, "'"));
            kits += count;
            continue;
        }
        const Piece piece = FindPiece(tables, item);
        if (piece.Rarity() != base.Rarity()) throw Refusal(Concat("'", item, "' is another rarity"));
        gearIngredients.emplace_back(piece, count);
    }
    if (pieces + 1 != fusion->At("FusionCost").AsInt64())
        throw Refusal(Concat("A fusion of '", base.GearID(), "' takes ", fusion->At("FusionCost").AsInt64() - 1,
                             " ingredients, not ", pieces));
    if (kits > fusion->At("MaxKitsAllowed").AsInt64())
        throw Refusal(Concat("A fusion of '", base.GearID(), "' takes at most ", fusion->At("MaxKitsAllowed").AsInt64(),
                             " kits"));
    const int32_t baseUses = ingredients.Quantity(base.ItemID());
    RequireHeld(tables, account, base, baseUses + 1);
    for (const auto& [piece, count] : gearIngredients) RequireHeld(tables, account, piece, count);

    const std::string& nextRarity = tables.Rows("GearRarityData")[static_cast<size_t>(rarity + 1)].At("ID").AsString();
    const Json* next = nullptr;
    for (const Json& row : tables.Rows("GearData")) {
        if (row.At("GroupID").AsString() == base.Gear->At("GroupID").AsString() &&
            row.At("Rarity").AsString() == nextRarity) {
            next = &row;
            break;
        }
    }
    if (!next) throw Refusal(Concat("'", base.GearID(), "' has no family member of rarity ", nextRarity));
    const std::string& nextID = next->At("ID").AsString();

    const Inventory before = account.Items();
    std::set<std::string> touched{base.GearID(), base.ItemID(), nextID};
    RemovePiece(account, base);
    Inventory refunds;
    for (const auto& [piece, count] : gearIngredients) {
        touched.insert(piece.GearID());
        touched.insert(piece.ItemID());
        const Inventory refund = LevelBag(SetRow(tables, piece), "_ServerFusionDismantleRewards", piece.Level);
        for (int32_t copy = 0; copy < count; ++copy) {
            RemovePiece(account, piece);
            refunds.Combine(refund);
        }
    }
    for (const auto& [item, count] : ingredients) {
        if (tables.Find("GearKitData", item)) {
            account.Spend({{item, count}});
            touched.insert(item);
        }
    }
    Inventory made{{nextID, 1}};
    const std::string nextUpgrade = UpgradeID(nextID, base.Level);
    if (base.Level > 1 && tables.Find("GearUpgradeData", nextUpgrade)) made[nextUpgrade] = 1;
    Touch(touched, made);
    Touch(touched, refunds);
    account.Apply(made);
    account.Apply(refunds);
    return Changes(account, before, touched);
}

} // namespace server
