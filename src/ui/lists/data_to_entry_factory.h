#pragma once

#include "data/tables/data_row.h"
#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

/// What one entry of a list is filled from.
struct DataToEntryInfo {
    Ref<IDataDictItem> m_Data;
    std::vector<Ref<Object>> m_Args;
};

/// A widget that shows one data row.
class DataBasedEntry : public engine::Behaviour {
public:
    using ClickAction = Delegate<void(const std::string&)>;

    /// The factory shows the entry only if this is true after `Init`.
    bool Visible() const { return m_Visible; }
    virtual void Init(const DataToEntryInfo& info, const ClickAction& clickedAction) = 0;

protected:
    bool m_Visible = true;
    /// May be empty.
    ClickAction m_OnClickAction;
};

template <class TRow>
class DataBasedEntryT : public DataBasedEntry {
public:
    void Init(const DataToEntryInfo& info, const ClickAction& clickedAction) override {
        m_Data = Cast<TRow>(info.m_Data);
        m_OnClickAction = clickedAction;
        InitInternal(info);
    }

protected:
    virtual void InitInternal(const DataToEntryInfo& info) = 0;

    /// Empty when the row is of another class.
    Ref<TRow> m_Data;
};

/// Shows rows as copies of a template entry. Entries are reused by position and never destroyed.
class DataToEntryFactoryBase : public virtual Object {
public:
    void Build(const std::vector<DataToEntryInfo>& infos, const DataBasedEntry::ClickAction& clickedAction = nullptr);

    template <class Rows>
        requires(!std::is_same_v<Rows, std::vector<DataToEntryInfo>>)
    void Build(const Rows& rows, const DataBasedEntry::ClickAction& clickedAction = nullptr) {
        std::vector<DataToEntryInfo> infos;
        for (const auto& row : rows) infos.push_back({row});
        Build(infos, clickedAction);
    }

protected:
    DataToEntryFactoryBase(Ref<DataBasedEntry> entryTemplate, Ref<engine::Transform> container)
        : m_Template(std::move(entryTemplate)), m_Container(std::move(container)) {}

    std::vector<Ref<DataBasedEntry>> m_Entries;

private:
    Ref<DataBasedEntry> m_Template;
    Ref<engine::Transform> m_Container;
};

template <class TEntry>
class DataToEntryFactory : public DataToEntryFactoryBase {
public:
    DataToEntryFactory(const Ref<TEntry>& entryTemplate, const Ref<engine::Transform>& container)
        : DataToEntryFactoryBase(entryTemplate, container) {}

    /// The hidden ones too.
    std::vector<Ref<TEntry>> Entries() const { return RowsOfType<TEntry>(m_Entries); }
};
