/*
 * Finds the table rows that nothing reaches, by a search from the roots over texts: a field, cell
 * or literal that equals a row or collection ID is a link. The graph is built whole from the
 * tables, and then each root is followed through a list of pending rows until that is empty.
 * Generated rows are added in repeated passes, as one may lead to another. Rows reached by the
 * game are noted before kept rows become roots, so that the two can be told apart. CodeTexts
 * gathers literals from source code that can serve as roots.
 */
#include "apps/content/unused/unreached_rows.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "data/tables/collection_table.h"
#include "data/tables/data_catalog.h"
#include "data/tables/data_collection.h"
#include "data/tables/data_row.h"
#include "engine/base/files.h"
#include "engine/reflect/serializer.h"

namespace packer {

namespace fs = std::filesystem;
using engine::Json;

namespace {

using CellMap = std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>>;

struct RowNode {
    const DBBase* Table;
    const IDataDictItem* Row;
};

/// The rows and collections of every table by ID, and the search from the roots.
class RowGraph {
public:
    // The first pass notes each row's sheet and files rows of marked tables under the text of
    // their marked column, as if that text were a collection ID. The second indexes rows by ID
    // across tables, so one ID may lead to several, and files the rows of real collections.
    // `cells` is kept by reference and must outlive the graph.
    RowGraph(const std::vector<Ref<DBBase>>& tables, const CellMap& cells) : m_Cells(cells) {
        for (const Ref<DBBase>& table : tables) {
            const auto* foundBy = table->GetType().FindInheritedMark<RowsFoundByColumnAttribute>();
            for (const Ref<IDataDictItem>& row : table->Rows()) {
                if (!row) continue;
                m_Sheets.emplace(row.Get(), table->SheetName());
                // An unmarked table gives the end iterator, so `foundBy` is not null behind the
                // next check.
                const auto rowCells = foundBy ? m_Cells.find(table->SheetName() + "/" + row->ID()) : m_Cells.end();
                if (rowCells == m_Cells.end()) continue;
                for (const auto& [column, cell] : rowCells->second) {
                    if (column == foundBy->Column && !cell.empty())
                        m_Collections[cell].push_back({table.Get(), row.Get()});
                }
            }
        }
        for (const Ref<DBBase>& table : tables) {
            for (const Ref<IDataDictItem>& row : table->Rows()) {
                if (row) m_Rows[row->ID()].push_back({table.Get(), row.Get()});
            }
            if (const auto* collections = dynamic_cast<const DBCollectionBase*>(table.Get())) {
                for (const auto& [id, collection] : collections->DataCollections()) {
                    for (const Ref<IDataDictItem>& row : collection->Rows()) {
                        if (row) m_Collections[collection->CollectionID()].push_back({table.Get(), row.Get()});
                    }
                }
            }
        }
    }

    /// Reaches what `text` names, and what that reaches in turn.
    void Reach(std::string_view text) {
        // A list of pending rows instead of recursion, so long chains of references do not deepen
        // the call stack.
        Name(text);
        while (!m_Pending.empty()) {
            const RowNode node = m_Pending.back();
            m_Pending.pop_back();
            const std::string& id = node.Row->ID();
            // A row's own ID leads to its namesakes in other tables and to a collection of that
            // name.
            Name(id);
            Follow(engine::ToJson(*node.Row, {.Tags = engine::TypeTags::None}), id);
            if (const auto* rule = dynamic_cast<const IDataReferences*>(node.Row)) {
                std::vector<std::string> named;
                rule->AddReferencedIDs(named);
                for (const std::string& other : named) Name(other);
            }
            // The sheet's cells are followed besides the fields, as a cell may hold a text that
            // the row's fields do not.
            if (const auto cells = m_Cells.find(SheetOf(*node.Row) + "/" + id); cells != m_Cells.end()) {
                for (const auto& [column, cell] : cells->second) {
                    if (cell != id) Name(cell);
                }
            }
        }
    }

    void ReachRow(const DBBase& table, const IDataDictItem& row) {
        // Added by itself first, as a row with an empty ID could not be found by name.
        Add({&table, &row});
        Reach(row.ID());
    }

    bool IsReached(const IDataDictItem& row) const { return m_Reached.contains(&row); }
    const std::string& SheetOf(const IDataDictItem& row) const { return m_Sheets.at(&row); }

    /// Reaches the generated rows whose IDs hold that of a reached row, until no more are; true if any was.
    bool ReachGenerated(const std::set<std::string, std::less<>>& generated) {
        // Both lists are gathered before anything is reached, since Reach grows the set being
        // walked. With "Sword" reached, the generated "Sword_Steel" is found. IDs under four bytes
        // are left out because they easily turn up inside unrelated ones. A true result calls for
        // another pass, as the new rows' IDs can be part of further ones; each pass that returns
        // true has reached a new row, so the repeats end.
        std::vector<std::string_view> reached;
        for (const IDataDictItem* row : m_Reached) {
            if (row->ID().size() >= 4) reached.push_back(row->ID());
        }
        std::vector<std::string> found;
        for (const auto& [id, nodes] : m_Rows) {
            for (const RowNode& node : nodes) {
                if (IsReached(*node.Row) || !generated.contains(SheetOf(*node.Row) + "/" + id)) continue;
                const auto holds = [&](std::string_view other) {
                    return other != id && id.find(other) != std::string::npos;
                };
                if (std::ranges::any_of(reached, holds)) found.push_back(id);
            }
        }
        for (const std::string& id : found) Reach(id);
        return !found.empty();
    }

private:
    // Text that is no ID finds nothing, so callers may pass whatever text they have. Only a whole
    // match counts.
    void Name(std::string_view text) {
        if (text.empty()) return;
        for (const auto* map : {&m_Rows, &m_Collections}) {
            const auto found = map->find(text);
            if (found == map->end()) continue;
            for (const RowNode& node : found->second) Add(node);
        }
    }

    void Add(const RowNode& node) {
        // Marked when queued, not when handled, so each row is queued once and circles of
        // references end.
        if (m_Reached.insert(node.Row).second) m_Pending.push_back(node);
    }

    // Walks values, not keys. The row's own ID is skipped, as Reach has named it already.
    void Follow(const Json& json, const std::string& ownID) {
        if (json.IsString()) {
            if (json.AsString() != ownID) Name(json.AsString());
        } else if (json.IsArray()) {
            for (const Json& item : json.Items()) Follow(item, ownID);
        } else if (json.IsObject()) {
            for (const auto& [key, value] : json.Members()) Follow(value, ownID);
        }
    }

    std::map<std::string, std::vector<RowNode>, std::less<>> m_Rows;
    std::map<std::string, std::vector<RowNode>, std::less<>> m_Collections;
    std::set<const IDataDictItem*> m_Reached;
    std::map<const IDataDictItem*, std::string> m_Sheets;
    const CellMap& m_Cells;
    std::vector<RowNode> m_Pending;
};

} // namespace

std::vector<UnreachedRow> FindUnreachedRows(const LiveTables& live, const RowRoots& roots) {
    const std::vector<Ref<DBBase>>& tables = live.Tables;
    RowGraph graph(tables, live.Cells);
    for (const Ref<DBBase>& table : tables) {
        // A catalog asks its members in turn on every look-up.
        if (!table->GetType().FindInheritedMark<EveryRowReachedAttribute>() && !Is<IDataCatalog>(table.Get())) continue;
        for (const Ref<IDataDictItem>& row : table->Rows()) {
            if (row) graph.ReachRow(*table, *row);
        }
    }
    for (const auto* texts : {roots.Content, roots.Code}) {
        if (!texts) continue;
        for (const std::string& text : *texts) graph.Reach(text);
    }
    while (graph.ReachGenerated(live.Generated)) {
    }
    // A kept row stands for what only it reaches: it is listed, and they are not.
    std::set<const IDataDictItem*> reachedByGame;
    // Gathered in full before the first is reached: a kept row that only another kept row leads to
    // must still be listed.
    std::vector<std::pair<const DBBase*, const IDataDictItem*>> kept;
    for (const Ref<DBBase>& table : tables) {
        for (const Ref<IDataDictItem>& row : table->Rows()) {
            if (!row) continue;
            if (graph.IsReached(*row)) {
                reachedByGame.insert(row.Get());
            } else if (roots.Kept && roots.Kept->contains(table->SheetName() + "/" + row->ID())) {
                kept.emplace_back(table.Get(), row.Get());
            }
        }
    }
    for (const auto& [table, row] : kept) graph.ReachRow(*table, *row);
    while (graph.ReachGenerated(live.Generated)) {
    }
    const auto isKept = [&](const IDataDictItem& row) {
        return std::ranges::any_of(kept, [&](const auto& entry) { return entry.second == &row; });
    };

    std::vector<UnreachedRow> unreached;
    for (const Ref<DBBase>& table : tables) {
        for (const Ref<IDataDictItem>& row : table->Rows()) {
            // Say kept row A names B and the game reaches neither. A is reached by now but is
            // kept, so it is listed; B is reached and not kept, so it is left out.
            if (row && !reachedByGame.contains(row.Get()) && (!graph.IsReached(*row) || isKept(*row)))
                unreached.push_back({table->SheetName(), row->ID()});
        }
    }
    std::ranges::sort(unreached, [](const UnreachedRow& a, const UnreachedRow& b) {
        return std::tie(a.Sheet, a.ID) < std::tie(b.Sheet, b.ID);
    });
    return unreached;
}

// Scans each file for literals by hand. Each branch leaves `at` on the last character of what it
// took, and the loop steps past it. Comments are skipped, so an ID mentioned there is no root.
std::set<std::string, std::less<>> CodeTexts(const fs::path& folder) {
    std::set<std::string, std::less<>> texts;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
        const std::string code = engine::ReadTextFile(path);
        for (size_t at = 0; at < code.size(); ++at) {
            const char c = code[at];
            if (c == '/' && at + 1 < code.size() && code[at + 1] == '/') {
                at = std::min(code.find('\n', at), code.size());
            } else if (c == '/' && at + 1 < code.size() && code[at + 1] == '*') {
                at = std::min(code.find("*/", at + 2), code.size()) + 1;
            } else if (c == '\'' && (at == 0 || !std::isalnum(static_cast<unsigned char>(code[at - 1])))) {
                // A character literal; a quote after a digit separates digits.
                size_t end = at + 1;
                while (end < code.size() && code[end] != '\'' && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
                at = end;
            } else if (c == '"' && at > 0 && code[at - 1] == 'R') {
                const size_t open = code.find('(', at);
                if (open == std::string::npos) break;
                // For R"xy(text)xy" the end is )xy", so quotes and brackets inside the text do not
                // end it.
                const std::string close = ")" + code.substr(at + 1, open - at - 1) + "\"";
                const size_t end = std::min(code.find(close, open), code.size());
                texts.insert(code.substr(open + 1, end - open - 1));
                at = end + close.size() - 1;
            } else if (c == '"') {
                size_t end = at + 1;
                while (end < code.size() && code[end] != '"' && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
                texts.insert(code.substr(at + 1, std::min(end, code.size()) - at - 1));
                at = end;
            }
        }
    }
    return texts;
}

} // namespace packer
