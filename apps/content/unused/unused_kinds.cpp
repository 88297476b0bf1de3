/*
 * Lists content classes that no source names and table rows that nothing reaches, for the `unused`
 * command. The source tree is packed far enough to fill the live tables and collect the names; the
 * registered classes are then checked against those names, and the rows are searched with the
 * content's texts and the code's literals as roots. A kept list can account for known leftovers:
 * it feeds the row search, and afterwards is compared with the result in both directions. The
 * command prints what remains and throws when there are errors or, with a list, problems.
 */
#include "apps/content/unused/unused_kinds.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <set>

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "apps/content/models/model.h"
#include "apps/content/pack/tree_context.h"
#include "apps/content/subcommand.h"
#include "combat/processes/base_process.h"
#include "combat/projectiles/projectile_motion.h"
#include "combat/projectiles/projectile_trigger.h"
#include "combat/projectiles/warhead.h"
#include "data/tables/db_master.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/reflect/type.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/ui_behaviour.h"
#include "rooms/traps/trap.h"
#include "run/npc/npc.h"
#include "ui/menus/game_menu.h"

namespace packer {

namespace fs = std::filesystem;
using engine::Json;
using engine::Type;

namespace {

struct KindBase {
    const char* Kind;
    const Type& Base;
};

/// The most particular first: a menu is also a behaviour.
std::vector<KindBase> KindBases() {
    return {
        {"menu", TypeOf<GameMenu>()},
        {"widget", TypeOf<engine::UiBehaviour>()},
        {"NPC kind", TypeOf<Npc>()},
        {"trap effect", TypeOf<SOTrapEffect>()},
        {"trigger", TypeOf<TrapTrigger>()},
        {"trigger", TypeOf<ProjectileTrigger>()},
        {"process", TypeOf<BaseProcess>()},
        {"warhead", TypeOf<Warhead>()},
        {"motion", TypeOf<ProjectileMotion>()},
        {"condition", TypeOf<ActCondition>()},
        {"act track", TypeOf<ActTrack>()},
        {"behaviour", TypeOf<engine::Behaviour>()},
    };
}

/// Every key and every text of a document: components and inline objects are keys, classes written as text (a track,
/// a condition, a "$type") are texts.
void CollectNames(const Json& json, std::set<std::string, std::less<>>& names) {
    if (json.IsString()) {
        names.insert(json.AsString());
    } else if (json.IsArray()) {
        for (const Json& item : json.Items()) CollectNames(item, names);
    } else if (json.IsObject()) {
        for (const auto& [key, value] : json.Members()) {
            names.insert(key);
            CollectNames(value, names);
        }
    }
}

/// The packer's own steps up to the point where every asset, the generated ones too, is known.
struct TreeNames {
    /// Of every asset.
    std::set<std::string, std::less<>> All;
    /// Of every asset but the stored tables, which name only rows.
    std::set<std::string, std::less<>> Content;
};

// A type name that is not registered counts as no table, so the texts of its asset become roots.
bool IsStoredTable(const std::string& typeName) {
    const Type* type = engine::TypeTable::Find(typeName);
    return type && (type->IsA<DBSO>() || type->IsA<DBMasterSO>());
}

TreeNames NamesOfTree(const fs::path& sourceFolder, std::vector<std::string>& errors, LiveTables& tables) {
    Diagnostics diagnostics;
    SourceTree tree(sourceFolder, diagnostics);
    ArtCache art;
    AssetCompiler compiler(tree, art, diagnostics);
    TreeContext context(tree, compiler, diagnostics);
    diagnostics.Try("models", [&] { models::PackModels(context); });
    if (fs::is_directory(sourceFolder / "tables")) {
        tree.ReadTypeNames();
        diagnostics.Try("tables", [&] { PackTables(context, &tables); });
    }

    TreeNames names;
    for (const auto& [path, asset] : tree.Assets()) {
        names.All.insert(asset.TypeName);
        // Leans on the order of SourceKind: kinds declared behind Data give their type name, but
        // their contents are not read.
        if (asset.Kind > SourceKind::Data) continue;
        const bool table = IsStoredTable(asset.TypeName);
        // A table's texts must stay out of Content. It holds its own rows, so their IDs would
        // become roots and those rows would count as reached. Classes named in a table still count
        // as used, through All.
        auto& into = table ? names.All : names.Content;
        // Generated assets are taken from their fields in memory, the others from their documents.
        if (const Json* generated = asset.GeneratedFields()) {
            CollectNames(*generated, into);
        } else {
            diagnostics.Try(path, [&] { CollectNames(tree.ReadDocument(asset), into); });
        }
    }
    // After this All is a superset of Content, which the class check relies on: it looks at All
    // alone.
    names.All.insert(names.Content.begin(), names.Content.end());
    compiler.DestroyBuiltObjects();
    errors = diagnostics.Errors();
    return names;
}

} // namespace

UnusedReport FindUnusedKinds(const fs::path& sourceFolder, const std::vector<fs::path>& codeFolders,
                             const std::vector<KeptEntry>& kept) {
    UnusedReport report;
    LiveTables tables;
    const TreeNames tree = NamesOfTree(sourceFolder, report.Errors, tables);
    const std::set<std::string, std::less<>>& names = tree.All;
    std::set<std::string, std::less<>> code;
    for (const fs::path& folder : codeFolders) code.merge(CodeTexts(folder));
    // A slash tells a row, "Sheet/ID", from a class. Class entries are left for CompareWithKept.
    std::set<std::string, std::less<>> keptRows;
    for (const KeptEntry& entry : kept) {
        if (entry.Name.find('/') != std::string::npos) keptRows.insert(entry.Name);
    }
    report.Rows = FindUnreachedRows(tables, {.Content = &tree.Content, .Code = &code, .Kept = &keptRows});
    const std::vector<KindBase> bases = KindBases();
    for (const Type* type : engine::TypeTable::All()) {
        // A class goes on if it can be created, is not marked as made by code, and neither its
        // short nor its full name is among the names. A class that then fits none of the bases is
        // dropped without a report.
        if (!type->CanCreate() || type->HasMark<engine::MadeByCode>() || names.contains(type->Name()) ||
            names.contains(type->FullName()))
            continue;
        const auto base = std::ranges::find_if(bases, [&](const KindBase& kind) { return type->IsA(kind.Base); });
        if (base != bases.end()) report.Unused.push_back({base->Kind, type});
    }
    std::ranges::sort(report.Unused, [](const UnusedKind& a, const UnusedKind& b) {
        return std::tie(a.Kind, a.Class->FullName()) < std::tie(b.Kind, b.Class->FullName());
    });
    return report;
}

// Takes a name up to the first blank and the rest of the line as its reason: "RoomSetData/Attic
// not built yet" gives the name "RoomSetData/Attic" and the reason "not built yet". Lines starting
// with # are passed over; a name with nothing behind it throws.
std::vector<KeptEntry> ReadKeptList(const fs::path& file) {
    std::vector<KeptEntry> entries;
    const std::string text = engine::ReadTextFile(file);
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        // The last line may lack its line break: `end` is then the size, and `start` passes it and
        // ends the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so that messages give the number an editor shows.
        ++number;
        const size_t nameStart = line.find_first_not_of(" \t");
        if (nameStart == std::string_view::npos || line[nameStart] == '#') continue;
        const size_t nameEnd = std::min(line.find_first_of(" \t", nameStart), line.size());
        const size_t reasonStart = line.find_first_not_of(" \t", nameEnd);
        if (reasonStart == std::string_view::npos) {
            throw engine::FormatException(fmt::format("{}:{}: {} has no reason", file.string(), number,
                                                      line.substr(nameStart, nameEnd - nameStart)));
        }
        // Also drops the carriage return of a Windows line break.
        const size_t reasonEnd = line.find_last_not_of(" \t\r") + 1;
        entries.push_back({std::string(line.substr(nameStart, nameEnd - nameStart)),
                           std::string(line.substr(reasonStart, reasonEnd - reasonStart)), number});
    }
    return entries;
}

// Checks both ways: each unused class or row must be on the list, and each entry must match
// something unused, so an entry whose class is in use again is reported as well. For a repeated
// name the first line number is kept and the later one is a problem. An empty result means that
// list and findings agree.
std::vector<std::string> CompareWithKept(const std::vector<UnusedKind>& unused, const std::vector<KeptEntry>& kept,
                                         const std::vector<UnreachedRow>& rows) {
    std::map<std::string, int, std::less<>> keptLines;
    std::vector<std::string> problems;
    for (const KeptEntry& entry : kept) {
        if (!keptLines.emplace(entry.Name, entry.Line).second)
            problems.push_back(fmt::format("kept {}: line {} names it again", entry.Name, entry.Line));
    }
    std::set<std::string, std::less<>> accounted;
    for (const UnusedKind& entry : unused) {
        const std::string& full = entry.Class->FullName();
        // An entry may give the full name or the short one. The full name is tried first; a short
        // one covers each unused class of that name.
        const std::string& name = keptLines.contains(full) ? full : entry.Class->Name();
        if (keptLines.contains(name)) {
            accounted.insert(name);
        } else {
            problems.push_back(fmt::format("{} {}", entry.Kind, full));
        }
    }
    for (const UnreachedRow& row : rows) {
        const std::string name = row.Name();
        if (keptLines.contains(name)) {
            accounted.insert(name);
        } else {
            problems.push_back(fmt::format("row {}", name));
        }
    }
    for (const KeptEntry& entry : kept) {
        if (!accounted.contains(entry.Name))
            problems.push_back(fmt::format("kept {}: line {} names nothing that is unused", entry.Name, entry.Line));
    }
    return problems;
}

/// `unused`.
class UnusedCommand : public ContentSubcommand {
public:
    // Parsing fills the members and then runs the callback, which holds `this`, so the command
    // object must outlive the parse.
    void AddTo(CLI::App& app) override {
        CLI::App* unused = app.add_subcommand("unused", "List the classes of content kinds that no source names");
        unused->add_option("SOURCE_DIR", m_Source, "The source folder")->required();
        unused->add_option("--kept", m_Kept,
                           "A list of classes and rows known to be unused; then only the rest is listed");
        unused->add_option("--code", m_Code, "A folder of the game's code, whose text literals name rows too");
        unused->callback([this] { Run(); });
    }

private:
    // Prints errors to stderr and findings to stdout before it throws on their account. Without a
    // kept list, findings alone are no failure; with one, each finding off the list is, and so is
    // each entry that matches nothing.
    void Run() const {
        const std::vector<KeptEntry> kept = m_Kept.empty() ? std::vector<KeptEntry>() : ReadKeptList(m_Kept);
        UnusedReport report = FindUnusedKinds(m_Source, {m_Code.begin(), m_Code.end()}, kept);
        for (const std::string& error : report.Errors) fmt::print(stderr, "error: {}\n", error);
        if (m_Kept.empty()) {
            for (const UnusedKind& entry : report.Unused) fmt::print("{}\t{}\n", entry.Kind, entry.Class->FullName());
            for (const UnreachedRow& row : report.Rows) fmt::print("row\t{}\n", row.Name());
        } else {
            const std::vector<std::string> problems = CompareWithKept(report.Unused, kept, report.Rows);
            for (const std::string& problem : problems) fmt::print("{}\n", problem);
            if (!problems.empty()) throw engine::Exception(fmt::format("{} not accounted for", problems.size()));
        }
        if (!report.Errors.empty()) throw engine::Exception(fmt::format("{} errors", report.Errors.size()));
    }

    std::string m_Source;
    // Empty when no list was given, which also picks the plain output in Run.
    std::string m_Kept;
    std::vector<std::string> m_Code;
};

} // namespace packer

QUOR_REGISTER(packer::UnusedCommand) {}
