/*
 * Fills the master asset from the imported tables, data sources and digests, replacing what it
 * held and putting both lists in name order rather than order of arrival.
 */
#include "data/tables/db_master.h"

#include "data/tables/data_source.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(DBHash) {
    QUOR_FIELDS(Hash, TypeName);
}

QUOR_REGISTER(DBMasterSO) {
    QUOR_FIELDS(m_DataSOs, m_Hashes);
}

namespace {

/// Case only breaks ties, and then the small letter comes first.
int CompareNames(const std::string& a, const std::string& b) {
    const int order = engine::CompareIgnoreCase(a, b);
    // The operands are swapped on purpose: for `ab` against `Ab`, `b.compare(a)` is negative
    // because 'A' is 65 and 'a' is 97, so `ab` sorts first.
    return order != 0 ? order : b.compare(a);
}

} // namespace

int DBMasterSO::CompareDB(const DBSO& a, const DBSO& b) {
    return CompareNames(a.Name(), b.Name());
}

int DBMasterSO::CompareHash(const DBHash& a, const DBHash& b) {
    return CompareNames(a.TypeName, b.TypeName);
}

void DBMasterSO::_EditorImport(const std::vector<Ref<DBBase>>& dbList, const DataSourceList& sourceList,
                               std::vector<DBHash> hashes) {
    m_DataSOs.assign(dbList.begin(), dbList.end());
    m_DataSOs.insert(m_DataSOs.end(), sourceList.begin(), sourceList.end());
    // The comparison dereferences both references, so neither input list may hold an empty one.
    std::ranges::sort(m_DataSOs, [](const Ref<DBSO>& a, const Ref<DBSO>& b) { return CompareDB(*a, *b) < 0; });
    m_Hashes = std::move(hashes);
    std::ranges::sort(m_Hashes, [](const DBHash& a, const DBHash& b) { return CompareHash(a, b) < 0; });
}
