#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "apps/content/unused/unreached_rows.h"

namespace engine {
class Type;
}

namespace packer {

/// A registered class of one of the kinds that content picks by name, which nothing of a source folder names.
struct UnusedKind {
    /// "behaviour", "act track", "condition", "trigger", "process", "warhead", "motion", "trap effect", "NPC kind",
    /// "menu" or "widget".
    std::string Kind;
    const engine::Type* Class = nullptr;
};

/// One line of the list of classes and rows that are known to be unused, and why. A row is "Sheet/ID".
struct KeptEntry {
    std::string Name;
    std::string Reason;
    int Line = 0;
};

struct UnusedReport {
    /// Sorted by kind, then by name.
    std::vector<UnusedKind> Unused;
    /// The table rows that nothing reaches, as `FindUnreachedRows` says, of the base variant.
    std::vector<UnreachedRow> Rows;
    /// Faults met while reading the sources; what could be read still counts.
    std::vector<std::string> Errors;
};

/// The concrete registered classes of those kinds, but those marked `engine::MadeByCode`, that no scene, template, data
/// asset, model or imported table of the folder names, as a component, an inline object, a class written as text, or a
/// cell; and the rows of its tables that nothing reaches, with the text literals of the code below `codeFolders` among
/// the roots. The rows that `kept` names stand for those that only they reach. Throws `IOException` when a folder
/// cannot be read at all.
UnusedReport FindUnusedKinds(const std::filesystem::path& sourceFolder,
                             const std::vector<std::filesystem::path>& codeFolders = {},
                             const std::vector<KeptEntry>& kept = {});

/// Reads "Name reason..." lines; blank lines and those that begin with '#' are skipped. A line without a reason is an
/// error. Throws `IOException` or `FormatException`.
std::vector<KeptEntry> ReadKeptList(const std::filesystem::path& file);

/// What the kept list does not account for: "kind Name" for each unused class and "row Sheet/ID" for each unreached
/// row that it does not name, and "kept Name: ..." for each of its lines that names neither.
std::vector<std::string> CompareWithKept(const std::vector<UnusedKind>& unused, const std::vector<KeptEntry>& kept,
                                         const std::vector<UnreachedRow>& rows = {});

} // namespace packer
