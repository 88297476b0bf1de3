#pragma once

#include "data/tables/db_base.h"

/// A digest of one table's stored form, taken when the master asset was built.
struct DBHash {
    std::vector<uint8_t> Hash;
    std::string TypeName;
};

/// Every table and data source of one data variant, sorted by name.
class DBMasterSO : public engine::DataAsset {
    QUOR_TYPE(DBMasterSO);

public:
    const std::vector<Ref<DBSO>>& DataSOs() const { return m_DataSOs; }
    const std::vector<DBHash>& Hashes() const { return m_Hashes; }

    /// The first stored asset that is a `T`. A stored table answers nothing until its `Initialize` is called.
    template <class T>
    bool TryGet(Ref<T>& db) const {
        for (const Ref<DBSO>& asset : m_DataSOs) {
            db = Cast<T>(asset);
            if (db) return true;
        }
        db = nullptr;
        return false;
    }

    /// Negative, zero or positive, in dictionary order.
    static int CompareDB(const DBSO& a, const DBSO& b);
    static int CompareHash(const DBHash& a, const DBHash& b);

    void _EditorImport(const std::vector<Ref<DBBase>>& dbList, const DataSourceList& sourceList,
                       std::vector<DBHash> hashes);

private:
    std::vector<Ref<DBSO>> m_DataSOs;
    std::vector<DBHash> m_Hashes;
};
