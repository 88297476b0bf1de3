/*
 * Builds the look-ups of list and dictionary tables from the raw pieces that DBBase::Initialize
 * passes in. The list part appends the rows that are not null to m_Rows; the dictionary part runs
 * the list part first and then indexes the same pieces by ID in m_Data. Problems in the data are
 * logged and the build goes on.
 */
#include "data/tables/data_table.h"

#include "core/logging/debug_util.h"
#include "data/authoring/data_importer.h"
#include "engine/base/format.h"

std::vector<std::string> DBListBase::EditorIDs() const {
    std::vector<std::string> ids;
    for (const Ref<IDataDictItem>& row : m_Rows) ids.push_back(row->ID());
    return ids;
}

Ref<RawTableData> DBListBase::ImportRawData(Sheet& sheet, std::string& error) {
    return DataImporterList::ImportRawData(*this, sheet, error);
}

// Null rows are left out, so later rows move up: pieces {a, null} and {b} give m_Rows {a, b}. The
// index in the log is the position within its piece, not within the table.
void DBListBase::InitializeInternal(RawPieces rawData, int) {
    for (const Ref<RawTableData>& piece : rawData) {
        const RowList rows = piece->Rows();
        for (size_t index = 0; index < rows.size(); ++index) {
            if (rows[index]) {
                m_Rows.push_back(rows[index]);
            } else {
                LogNullRow("DBList", index);
            }
        }
    }
}

// The count is that of m_Rows, but it also holds for the typed list in DBList, because CastRows
// makes one entry per row.
bool DBListBase::CheckIndex(int index) const {
    if (index >= 0 && index < Count()) return true;
    Core::DebugUtil::Error(Concat(TypeName(), "[] Index ", index, " out of range"));
    return false;
}

Ref<IDataDictItem> DBDictBase::GetRow(std::string_view key) const {
    Ref<IDataDictItem> row = m_Data.Find(key);
    if (!row) ReportMissing(key);
    return row;
}

Ref<IDataDictItem> DBDictBase::FindRow(std::string_view key) const {
    return key.empty() ? nullptr : m_Data.Find(key);
}

bool DBDictBase::EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const {
    data = FindRow(key);
    return !data.IsEmpty();
}

// The table's own piece comes before those of the sources, so on a shared ID its row is the one
// found by key. The later row is logged and stays reachable by position, since the list part has
// already added it.
void DBDictBase::InitializeInternal(RawPieces rawData, int dataCount) {
    DBListBase::InitializeInternal(rawData, dataCount);
    // DBBase::Initialize clears m_Rows but not this map, so a second build must start it afresh.
    m_Data = {};
    m_Data.Reserve(dataCount);
    for (const Ref<RawTableData>& piece : rawData) {
        const RowList rows = piece->Rows();
        for (size_t index = 0; index < rows.size(); ++index) {
            if (!rows[index]) {
                LogNullRow("DBDict", index);
            } else if (!m_Data.TryAdd(rows[index])) {
                Core::DebugUtil::Error(Concat(TypeName(), "[DBDict] .Initialize() Duplicate key ", rows[index]->ID(),
                                              " in sheet ", SheetName()));
            }
        }
    }
}

void DBDictBase::ReportMissing(std::string_view key) const {
    Core::DebugUtil::DevException(Format("{0}.Get() Data '{1}' does not exist", TypeName(), key));
}

// An empty ID counts as missing, because ContainsKey refuses it.
std::string DBDictBase::ValidateIDsExist(std::span<const std::string_view> ids) const {
    for (const std::string_view id : ids) {
        if (!ContainsKey(id)) return Concat("At item with ID ", id, " is required and was not found");
    }
    return {};
}
