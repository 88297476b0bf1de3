#pragma once

#include "apps/server/account.h"
#include "engine/base/random.h"

namespace server {

/// Rolls dispensers for one account, from the server's copy of the tables. Rules and draws are those of the client's
/// `ItemTable`, so one seed gives one outcome on both sides. A missing row, or one that contains itself, is a
/// `Refusal`.
class Dispensers {
public:
    Dispensers(const Account& account, int64_t now, engine::RandomGenerator& random)
        : m_Account(account), m_Tables(account.GetTables()), m_Now(now), m_Random(random) {}

    /// What one use of this row of "ItemDispenserData" gives, its cost aside.
    Inventory Roll(const engine::Json& dispenser);
    /// Empty for a free one.
    Inventory Cost(const engine::Json& dispenser);
    /// The items of a row or group of "ItemSetData", its nested sets expanded.
    Inventory ExpandSet(const std::string& setID);
    /// The most of each item that one use can give to any account, whatever its draws and requirements.
    Inventory Most(const engine::Json& dispenser);

private:
    using Rows = std::vector<const engine::Json*>;
    struct Payout;
    struct Winnings;

    /// The rows of a group, or else the row with that ID.
    Rows FindGroupOrRow(std::string_view sheet, const std::string& id) const;
    Inventory ExpandRows(const Rows& rows);

    /// `outermost` is null for the table that the dispenser names.
    Winnings Pull(const std::string& tableID, int slots, int rolls, const Winnings* outermost);
    Rows RowsInPlay(const std::string& tableID) const;
    /// Gives the rolls that the row cost.
    int PullRow(const engine::Json& row, Winnings& winnings, const Winnings& outermost);
    std::optional<Payout> TryRow(const engine::Json& row, const Winnings& outermost, int& rolls);
    std::optional<Payout> PickFiltered(const engine::Json& row);
    std::optional<Payout> PickGear(const engine::Json& row, const engine::Json& filter);
    int32_t DrawQuantity(const engine::Json& row);
    size_t DrawByWeight(const Rows& rows);

    bool MeetsRequirements(const engine::Json& row) const;
    bool Meets(const engine::Json& requirement) const;
    /// Distinct gear rows of the slot that the account holds.
    int HeldGearRows(std::string_view slot, bool firstOnly) const;

    /// The most of each item that one payout of the table can be.
    Inventory MostOfOnePayout(const std::string& tableID);
    Inventory MostOfTable(const std::string& tableID, int rolls);

    /// The rows being expanded, with this one added. It must not be among them already.
    Rows PathThrough(const engine::Json& row) const;

    const Account& m_Account;
    const Tables& m_Tables;
    int64_t m_Now;
    engine::RandomGenerator& m_Random;
    Rows m_Path;
};

/// Uses one dispenser for the account, whether clients may ask for it or not: takes its cost, applies one roll, and
/// gives the changes as they were made after the item limit, so that a client that applies them holds what the
/// server holds. The reply's "rewards" of a claim.
Inventory GrantDispenser(Account& account, int64_t now, const engine::Json& dispenser);
/// Raises each count of `most` to the other's, where that is higher.
void KeepHigher(Inventory& most, const Inventory& other);

/// Adds the items, and gives the changes as they were made after the item limit.
Inventory Grant(Account& account, const Inventory& rewards);

} // namespace server
