/*
 * Works out what a dispenser costs, gives and can give at most, and applies the result to an
 * account. A roll yields a single item, an expanded set or the winnings of a loot table, whose
 * rows may lead into further tables. Sets, pulls and maximums share m_Path, the chain of rows now
 * open, to refuse a row that leads back to itself. The number and order of random draws are part
 * of the result: an added, dropped or moved draw changes what a seed gives.
 */
#include "apps/server/dispensers.h"

#include "apps/server/campaign_progress.h"
#include "apps/server/errors.h"
#include "apps/server/tables.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/scoped_value.h"
#include "engine/reflect/serializer.h"
#include "items/keys/key_data.h"
#include "items/loot/item_table.h"
#include "items/loot/item_table_requirement.h"

namespace server {

using engine::Json;

namespace {

const std::string& Text(const Json& row, std::string_view column) {
    return row.At(column).AsString();
}

/// A dispenser's variables are texts, whatever they hold.
int32_t Number(const Json& row, std::string_view column) {
    return engine::FromJson<int32_t>(row.At(column), {.Coerce = true});
}

bool Flag(const Json& row, std::string_view column) {
    return row.At(column).AsBool();
}

// An empty value matches no row, which lets an empty ID mean "none" to the callers. The pointers
// lead into the sheet itself, and PathThrough compares them by address.
std::vector<const Json*> RowsWith(const std::vector<Json>& sheet, std::string_view column, std::string_view value) {
    std::vector<const Json*> rows;
    for (const Json& row : sheet) {
        if (!value.empty() && Text(row, column) == value) rows.push_back(&row);
    }
    return rows;
}

} // namespace

struct Dispensers::Payout {
    // For a payout from a nested table this is the inner row, so a repeat uses that row's weight
    // and quantities.
    const Json* Row;
    std::string ItemID;
    int32_t Quantity;
};

/// What one table has paid out so far.
struct Dispensers::Winnings {
    // After 5 and then 3 of one item, Items holds 8 while FirstOfEach holds a single entry of 5.
    // The lookup has to come before the increase, or no item would look new.
    void Add(const Payout& payout) {
        if (!Items.contains(payout.ItemID)) FirstOfEach.push_back(payout);
        Items.Increase(payout.ItemID, payout.Quantity);
    }

    Inventory Items;
    std::vector<Payout> FirstOfEach;
};

Inventory Dispensers::Roll(const Json& dispenser) {
    const std::string& type = Text(dispenser, "Type");
    const std::string& id = Text(dispenser, "Variable01");
    if (type == "Item") return {{id, Number(dispenser, "Variable02")}};
    if (type == "Set") return ExpandSet(id);
    // For a table, Variable02 is the number of rolls and Variable03 the number of slots, whereas
    // an item's Variable02 is its quantity.
    return Pull(id, Number(dispenser, "Variable03"), Number(dispenser, "Variable02"), nullptr).Items;
}

Inventory Dispensers::Cost(const Json& dispenser) {
    const std::string& setID = Text(dispenser, "CostItemSetID");
    return setID.empty() ? Inventory() : ExpandSet(setID);
}

void KeepHigher(Inventory& most, const Inventory& other) {
    for (const auto& [id, count] : other) {
        // The difference is taken in 64 bits, so it cannot overflow. Holding 2 against 5 adds 3,
        // and a lower or equal count changes nothing.
        if (count > most.Quantity(id)) most.Increase(id, int64_t{count} - most.Quantity(id));
    }
}

// Makes no random draw and reads nothing that the account holds, so the bound is the same for
// accounts that share the tables.
Inventory Dispensers::Most(const Json& dispenser) {
    const std::string& type = Text(dispenser, "Type");
    const std::string& id = Text(dispenser, "Variable01");
    if (type == "Item") return {{id, std::max(Number(dispenser, "Variable02"), 0)}};
    if (type == "Set") return ExpandSet(id);
    return MostOfTable(id, Number(dispenser, "Variable02"));
}

// Each guaranteed row pays once, and each roll at most once more, so a table pays no more than that many times the
// largest payout of each item.
Inventory Dispensers::MostOfTable(const std::string& tableID, int rolls) {
    int64_t payouts = std::max(rolls, 1);
    for (const Json* row : RowsWith(m_Tables.Rows("ItemTableData"), "TableID", tableID))
        payouts += Flag(*row, "Guaranteed") ? 1 : 0;
    Inventory most;
    // Three rolls and two guaranteed rows make 5 payouts, so a largest payout of 50 bounds that
    // item at 250. The product is formed in 64 bits before it is cut to the 32-bit range.
    for (const auto& [id, count] : MostOfOnePayout(tableID))
        most.Increase(id, engine::Saturate<int32_t>(payouts * count));
    return most;
}

// Ignores whether rows are enabled and what they require, since the bound has to hold when they
// are in play.
Inventory Dispensers::MostOfOnePayout(const std::string& tableID) {
    Inventory most;
    for (const Json* row : RowsWith(m_Tables.Rows("ItemTableData"), "TableID", tableID)) {
        const std::string& type = Text(*row, "Type");
        // DrawQuantity gives the minimum when the maximum is lower, so either column can hold the
        // larger amount.
        const int32_t quantity = std::max({Number(*row, "QuantityMin"), Number(*row, "QuantityMax"), 0});
        if (type == "Item") {
            KeepHigher(most, {{Text(*row, "ItemID"), quantity}});
        } else if (type == "FilteredItem") {
            const Json& filter = m_Tables.Get("FilteredItemData", Text(*row, "ItemID"));
            const std::string& kind = Text(filter, "$type");
            if (kind == "FilteredItemDataMaxLimit") {
                KeepHigher(most, {{Text(filter, "ItemID"),
                                   engine::Saturate<int32_t>(int64_t{Number(filter, "MaxIncrement")} * quantity)}});
            } else if (kind == "FilteredItemDataGear") {
                // Takes all gear rows without applying the filter's slot, rarity or ID, which can
                // only make the bound higher.
                for (const Json& gear : m_Tables.Rows("GearData")) KeepHigher(most, {{Text(gear, "ID"), quantity}});
            }
        } else {
            const engine::ScopedValue inside(m_Path, PathThrough(*row));
            KeepHigher(most, MostOfOnePayout(Text(*row, "ItemID")));
        }
    }
    return most;
}

// A group wins over a row whose ID is the same text. An ID that matches neither gives an empty
// list, and the caller decides whether that is an error.
Dispensers::Rows Dispensers::FindGroupOrRow(std::string_view sheet, const std::string& id) const {
    const Rows group = RowsWith(m_Tables.Rows(sheet), "GroupID", id);
    return group.empty() ? RowsWith(m_Tables.Rows(sheet), "ID", id) : group;
}

// Only open rows are compared, so two branches may both use one row, while A leading to B and back
// to A is refused. The member is left alone: the caller puts the returned path in place for the
// length of its scope.
Dispensers::Rows Dispensers::PathThrough(const Json& row) const {
    if (ContainsItem(m_Path, &row)) throw Refusal(Concat("Row '", Text(row, "ID"), "' contains itself"));
    Rows path = m_Path;
    path.push_back(&row);
    return path;
}

Inventory Dispensers::ExpandSet(const std::string& setID) {
    const Rows rows = FindGroupOrRow("ItemSetData", setID);
    if (rows.empty()) throw Refusal(Concat("There is no item set '", setID, "'"));
    return ExpandRows(rows);
}

Inventory Dispensers::ExpandRows(const Rows& rows) {
    Inventory items;
    for (const Json* row : rows) {
        const std::string& itemID = Text(*row, "ItemID");
        if (itemID.empty()) continue;

        const engine::ScopedValue inside(m_Path, PathThrough(*row));
        const Rows nested = FindGroupOrRow("ItemSetData", itemID);
        // An ID that names no set is a plain item, counted once here and multiplied below.
        const Inventory once = nested.empty() ? Inventory{{itemID, 1}} : ExpandRows(nested);
        // A row with quantity 2 that names a set of 3 gems and 1 key adds 6 gems and 2 keys.
        for (const auto& [id, count] : once) items.Increase(id, int64_t{count} * Number(*row, "Quantity"));
    }
    return items;
}

// Pulls the guaranteed rows first, then random rows until the slots or the rolls run out, and
// spends the remaining rolls on items already won. With 2 slots filled after 2 of 5 rolls, the
// other 3 rolls only raise those two items.
Dispensers::Winnings Dispensers::Pull(const std::string& tableID, int slots, int rolls, const Winnings* outermost) {
    Rows guaranteed;
    Rows random;
    for (const Json* row : RowsInPlay(tableID)) {
        // A row with both flags joins both lists, so it pays once for certain and can be drawn
        // again.
        if (Flag(*row, "Guaranteed")) guaranteed.push_back(row);
        if (Flag(*row, "Random")) random.push_back(row);
    }
    // Unique rows go first, before other guaranteed rows can win the item that they need to be
    // new. The partition is stable because the order of rows decides the order of draws.
    std::ranges::stable_partition(guaranteed, [](const Json* row) { return Flag(*row, "Unique"); });

    Winnings winnings;
    if (guaranteed.empty() && random.empty()) return winnings;
    // The dispenser's own table checks uniqueness against its own winnings as they grow, and
    // nested tables check against those same winnings.
    if (!outermost) outermost = &winnings;

    int64_t spent = 0;
    // These are all pulled, even when together they cost more than the rolls available.
    for (const Json* row : guaranteed) spent += PullRow(*row, winnings, *outermost);
    while (!random.empty() && CountOf(winnings.Items) < slots && spent < rolls) {
        // A nested table can report a cost of 0 or less when its row's quantity is that low.
        // Charging at least 1 keeps the loop moving towards its end.
        spent += std::max(PullRow(*random[DrawByWeight(random)], winnings, *outermost), 1);
    }

    Rows won;
    // Built in the order of FirstOfEach, so an index drawn from one fits the other.
    for (const Payout& payout : winnings.FirstOfEach) won.push_back(payout.Row);
    for (; spent < rolls; ++spent) {
        // When nothing was won, DrawByWeight throws on the empty list before the index is used.
        const Payout& chosen = winnings.FirstOfEach[DrawByWeight(won)];
        winnings.Items.Increase(chosen.ItemID, DrawQuantity(*chosen.Row));
    }
    return winnings;
}

Dispensers::Rows Dispensers::RowsInPlay(const std::string& tableID) const {
    Rows rows = RowsWith(m_Tables.Rows("ItemTableData"), "TableID", tableID);
    // A table without rows is an error, but one whose rows are all disabled or unmet is not: Pull
    // then returns empty winnings without a draw.
    if (rows.empty()) throw Refusal(Concat("There is no loot table '", tableID, "'"));
    std::erase_if(rows, [this](const Json* row) { return !Flag(*row, "Enabled") || !MeetsRequirements(*row); });
    return rows;
}

// An attempt fails when it finds no payout, or when a unique row finds an item already won, and a
// new attempt draws afresh. If all of them fail, the row gives nothing and still costs one roll.
int Dispensers::PullRow(const Json& row, Winnings& winnings, const Winnings& outermost) {
    for (int attempt = 0; attempt < ItemTable::MAX_PULL_TRIES; ++attempt) {
        // Reset on each attempt, so the cost of a failed one is not carried over.
        int rolls = 1;
        const std::optional<Payout> payout = TryRow(row, outermost, rolls);
        if (!payout || (Flag(row, "Unique") && outermost.Items.contains(payout->ItemID))) continue;
        winnings.Add(*payout);
        return rolls;
    }
    return 1;
}

std::optional<Dispensers::Payout> Dispensers::TryRow(const Json& row, const Winnings& outermost, int& rolls) {
    const std::string& type = Text(row, "Type");
    if (type == "Item") return Payout{&row, Text(row, "ItemID"), DrawQuantity(row)};
    if (type == "FilteredItem") return PickFiltered(row);

    const engine::ScopedValue inside(m_Path, PathThrough(row));
    // For a row that names a table, the quantity columns give the number of rolls to spend inside
    // it, and that number is also its cost to the outer table.
    rolls = DrawQuantity(row);
    const Winnings nested = Pull(Text(row, "ItemID"), 1, rolls, &outermost);
    if (nested.FirstOfEach.empty()) return std::nullopt;
    // Only the first payout leaves the nested pull, with the quantity it first had, but the draws
    // for the rest have been made.
    return nested.FirstOfEach.front();
}

std::optional<Dispensers::Payout> Dispensers::PickFiltered(const Json& row) {
    const Json& filter = m_Tables.Get("FilteredItemData", Text(row, "ItemID"));
    const std::string& type = Text(filter, "$type");
    if (type == "FilteredItemDataGear") return PickGear(row, filter);
    if (type != "FilteredItemDataMaxLimit") {
        throw Refusal(Concat("The filter '", Text(filter, "ID"), "' is not known to the server"));
    }
    const std::string& itemID = Text(filter, "ItemID");
    // With 100 allowed, 95 held and a MaxIncrement of 10, the amount is 5 times the quantity
    // drawn. At the limit there is no payout, and no draw is made.
    const int64_t room = int64_t{Number(filter, "MaxAllowedQuantity")} - m_Account.Count(itemID);
    if (room < 1) return std::nullopt;

    const int64_t amount = std::min<int64_t>(Number(filter, "MaxIncrement"), room);
    // The client draws which of the filter's items to take, even from one.
    m_Random.Range(0, 1);
    return Payout{&row, itemID, engine::Saturate<int32_t>(amount * DrawQuantity(row))};
}

std::optional<Dispensers::Payout> Dispensers::PickGear(const Json& row, const Json& filter) {
    const std::string& slot = Text(filter, "Slot");
    const std::string& rarity = Text(filter, "Rarity");
    const std::string& filterID = Text(filter, "FilterID");
    // Every gear row that passes the filter, in table order, as the client lists them.
    std::vector<const std::string*> matches;
    for (const Json& gear : m_Tables.Rows("GearData")) {
        // A slot of "None", an empty rarity and an empty filter ID each let all gear through.
        // Otherwise the filter ID may stand in one of three columns.
        if (slot != "None" && Text(gear, "Slot") != slot) continue;
        if (!rarity.empty() && Text(gear, "Rarity") != rarity) continue;
        const auto carries = [&](std::string_view column) { return Text(gear, column) == filterID; };
        if (!filterID.empty() && !carries("FilterID01") && !carries("FilterID02") && !carries("FilterID03")) continue;
        matches.push_back(&Text(gear, "ID"));
    }
    if (matches.empty()) return std::nullopt;
    // The upper bound is exclusive, so the draw is a valid index. It comes before the draw for the
    // quantity.
    const std::string& itemID = *matches[static_cast<size_t>(m_Random.Range(0, static_cast<int>(matches.size())))];
    return Payout{&row, itemID, DrawQuantity(row)};
}

int32_t Dispensers::DrawQuantity(const Json& row) {
    const int32_t min = Number(row, "QuantityMin");
    const int32_t max = Number(row, "QuantityMax");
    // Both ends can come up: for 2 to 5, the range from 1 up to but not including 5 gives 1 to 4,
    // and adding 1 gives 2 to 5. A fixed quantity makes no draw.
    return min <= 0 || max <= min ? min : m_Random.Range(min - 1, max) + 1;
}

size_t Dispensers::DrawByWeight(const Rows& rows) {
    std::vector<float> sums;
    float total = 0;
    // Weights 1, 3 and 6 give the sums 1, 4 and 10, so a draw of 3.5 picks the second row. The
    // last sum is the total itself, which keeps a draw at the top end inside the list.
    for (const Json* row : rows) sums.push_back(total += static_cast<float>(row->At("Weight").AsDouble()));

    const float draw = m_Random.Range(0.0f, total);
    const auto chosen = std::ranges::find_if(sums, [draw](float sum) { return draw <= sum; });
    if (chosen == sums.end()) throw Refusal("The loot table has rolls left, but nothing to give");
    return static_cast<size_t>(chosen - sums.begin());
}

// All rows of a requirement group must hold. An empty ID finds no rows and so passes, while an ID
// that finds none is refused.
bool Dispensers::MeetsRequirements(const Json& row) const {
    const std::string& id = Text(row, "RequirementID");
    const Rows requirements = FindGroupOrRow("ItemTableRequirementData", id);
    if (requirements.empty() && !id.empty()) throw Refusal(Concat("There is no loot requirement '", id, "'"));
    return std::ranges::all_of(requirements, [this](const Json* requirement) { return Meets(*requirement); });
}

// With firstOnly the count stops at 1, enough to tell whether the slot has gear at all.
int Dispensers::HeldGearRows(std::string_view slot, bool firstOnly) const {
    int rows = 0;
    for (const Json& gear : m_Tables.Rows("GearData")) {
        if (Text(gear, "Slot") != slot || m_Account.Count(Text(gear, "ID")) < 1) continue;
        ++rows;
        if (firstOnly) break;
    }
    return rows;
}

bool Dispensers::Meets(const Json& requirement) const {
    const auto is = [&](std::string_view kind) {
        return Text(requirement, "$type") == Concat("ItemTableRequirement", kind);
    };
    const auto within = [&](int64_t value, std::string_view min, std::string_view max) {
        return Number(requirement, min) <= value && value <= Number(requirement, max);
    };

    if (is("IsTavorin")) return m_Account.IsTavorin == Flag(requirement, "Value");
    if (is("PlayerLevelRange")) return within(m_Account.Count(KeyData::AccountLevelID), "MinLevel", "MaxLevel");
    if (is("DaysSinceInstall")) {
        // Whole days, rounded down: 172799 seconds are day 1 and 172800 are day 2. One second
        // before the creation time is day -1, not day 0.
        return within(
            std::chrono::floor<std::chrono::days>(std::chrono::seconds(m_Now - m_Account.CreationTime)).count(), "Min",
            "Max");
    }
    // A Value of false turns the test round, so the row then needs an account without the key.
    if (is("HasKey")) return (m_Account.Count(Text(requirement, "Key")) > 0) == Flag(requirement, "Value");
    if (is("HasKeyCount")) {
        return ItemTableRequirementData::EvaluateOperator(
            static_cast<float>(m_Account.Count(Text(requirement, "Key"))),
            engine::FromJson<ItemTableRequirementData::Operator>(requirement.At("Operator")),
            static_cast<float>(Number(requirement, "Quantity")));
    }
    if (is("HasGearSlot")) return HeldGearRows(Text(requirement, "Slot"), true) > 0;
    if (is("HasGearSlotCount")) {
        return ItemTableRequirementData::EvaluateOperator(
            static_cast<float>(HeldGearRows(Text(requirement, "Slot"), false)),
            engine::FromJson<ItemTableRequirementData::Operator>(requirement.At("Operator")),
            static_cast<float>(Number(requirement, "Quantity")));
    }
    if (is("ChapterComplete")) {
        const CampaignProgress progress(m_Account);
        const std::string& chapterID = Text(requirement, "ChapterID");
        const int32_t roomIndex = Number(requirement, "RoomIndex");
        // One special index asks for the whole chapter, and other values ask for at least that
        // room.
        return roomIndex == ItemTableRequirementChapterComplete::WholeChapter
                   ? progress.IsChapterComplete(chapterID)
                   : progress.RoomIndex(chapterID) >= roomIndex;
    }
    if (is("CurrentChapter")) {
        const Json* campaign = CampaignProgress(m_Account).CurrentCampaign();
        return campaign && Text(*campaign, "ChapterID") == Text(requirement, "ChapterID");
    }
    // The other kinds ask about what the server does not keep, so their rows take no part.
    return false;
}

namespace {

/// Adds to `changes` how the account's counts have moved since `before`.
Inventory ChangesSince(const Account& account, const Inventory& before, Inventory changes = {}) {
    for (const auto& [id, count] : account.Items()) {
        if (count != before.Quantity(id)) changes.Increase(id, int64_t{count} - before.Quantity(id));
    }
    return changes;
}

} // namespace

Inventory GrantDispenser(Account& account, int64_t now, const Json& dispenser) {
    engine::RandomGenerator random;
    Dispensers dispensers(account, now, random);
    const Inventory cost = dispensers.Cost(dispenser);
    // Rolled before the cost is spent, so limits and requirements see the account as it was. A
    // refusal up to here leaves the account unchanged.
    const Inventory rewards = dispensers.Roll(dispenser);
    const Inventory before = account.Items();
    account.Spend(cost);
    account.Apply(rewards);
    Inventory changes;
    // An item that was paid stays in the reply even when its count ends where it began: paying 10
    // and winning 10 of it reports 0.
    for (const auto& paid : cost) changes.try_emplace(paid.first, 0);
    return ChangesSince(account, before, std::move(changes));
}

// Compares counts instead of echoing the rewards: if a limit of 100 stops a count of 95, a reward
// of 10 is reported as 5.
Inventory Grant(Account& account, const Inventory& rewards) {
    const Inventory before = account.Items();
    account.Apply(rewards);
    return ChangesSince(account, before);
}

} // namespace server
