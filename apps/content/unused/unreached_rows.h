#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "apps/content/pack/pack_context.h"

namespace packer {

/// A row of a table that no root of the game reaches.
struct UnreachedRow {
    /// The sheet's name, as in "RoomSetData".
    std::string Sheet;
    std::string ID;

    /// "Sheet/ID", as the kept list names it.
    std::string Name() const { return Sheet + "/" + ID; }
};

/// The texts that name rows from outside the tables.
struct RowRoots {
    /// Every text of the scenes, templates and data assets.
    const std::set<std::string, std::less<>>* Content = nullptr;
    /// The text literals of the game's code.
    const std::set<std::string, std::less<>>* Code = nullptr;
    /// "Sheet/ID" of the rows that the kept list names. Such a row is still listed when nothing else reaches it, but
    /// the rows that only it reaches are not.
    const std::set<std::string, std::less<>>* Kept = nullptr;
};

/// The rows of the live tables that nothing reaches. The roots are every row of a catalog and of a table marked
/// `EveryRowReachedAttribute`, and each row or collection whose ID content or code names. A reached row reaches every
/// row and collection whose ID one of its fields or cells holds, and the rows of other tables with its own ID (a
/// catalog entry and its member, a row and its stats); a reached collection reaches each of its rows; a row that names
/// others by a rule (`IDataReferences`) reaches those. A row that a data source made is reached with a reached row
/// whose ID (of four letters or more) its own contains, as a generator builds the IDs of its rows from those of the
/// rows that it makes them for. Sorted by sheet, then by ID.
std::vector<UnreachedRow> FindUnreachedRows(const LiveTables& tables, const RowRoots& roots);

/// The texts between double quotes of every .h and .cpp file below `folder`, escapes left as they are.
std::set<std::string, std::less<>> CodeTexts(const std::filesystem::path& folder);

} // namespace packer
