#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

struct UnusedReport {
    /// Sorted by kind, then by name.
    std::vector<UnusedKind> Unused;
    /// Faults met while reading the sources; what could be read still counts.
    std::vector<std::string> Errors;
};

/// The concrete registered classes of those kinds that no scene, template, data asset, model or imported table of
/// the folder names, as a component, an inline object, a class written as text, or a cell. Throws `IOException` when
/// the folder cannot be read at all.
UnusedReport FindUnusedKinds(const std::filesystem::path& sourceFolder);

/// One line of the list of classes that are known to be unused, and why.
struct KeptEntry {
    std::string Name;
    std::string Reason;
    int Line = 0;
};

/// Reads "Name reason..." lines; blank lines and those that begin with '#' are skipped. A line without a reason is an
/// error. Throws `IOException` or `FormatException`.
std::vector<KeptEntry> ReadKeptList(const std::filesystem::path& file);

/// What the kept list does not account for: "kind Name" for each unused class that it does not name, and
/// "kept Name: ..." for each of its lines that names no unused class.
std::vector<std::string> CompareWithKept(const std::vector<UnusedKind>& unused, const std::vector<KeptEntry>& kept);

} // namespace packer
