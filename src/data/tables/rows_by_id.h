#pragma once

#include "data/tables/db_base.h"

/// Adds the typed look-ups by row ID to a table class whose base keeps a `RowMap`.
template <class TTable>
class RowsByID : public TTable {
    using Row = Ref<typename TTable::DataRow>;

public:
    /// A missing row is a developer error.
    static Row Get(std::string_view key) {
        const RowsByID* table = TTable::Live();
        Row row;
        if (table && !table->TryGetValue(key, row)) table->ReportMissing(key);
        return row;
    }
    static Row GetOrDefault(std::string_view key) {
        Row row;
        if (const RowsByID* table = TTable::Live()) table->TryGetValue(key, row);
        return row;
    }
    static bool Contains(std::string_view key) { return !GetOrDefault(key).IsEmpty(); }

    /// One row for each ID.
    const std::vector<Row>& Values() const { return m_Values; }
    bool TryGetValue(std::string_view key, Row& row) const {
        const int position = this->m_Data.PositionOf(key);
        row = position < 0 ? nullptr : m_Values[static_cast<size_t>(position)];
        return position >= 0;
    }
    /// Throws for a missing key.
    const Row& operator[](std::string_view key) const { return m_Values[this->m_Data.RequirePosition(key)]; }

protected:
    void InitializeInternal(DBBase::RawPieces rawData, int dataCount) override {
        TTable::InitializeInternal(rawData, dataCount);
        m_Values = CastRows<typename TTable::DataRow>(this->m_Data.Rows());
    }

private:
    std::vector<Row> m_Values;
};
