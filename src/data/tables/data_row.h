#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"

namespace engine {
class Type;
}

// A class that derives from one of the row interfaces does so virtually.

/// What every row offers: its key. IDs are compared exactly.
class IDataDictItem : public virtual Object {
public:
    virtual const std::string& ID() const = 0;
};

using RowList = std::vector<Ref<IDataDictItem>>;

/// A row of a table that groups its rows.
class IDataCollectionItem : public virtual Object {
public:
    virtual const std::string& CollectionID() const = 0;
};

/// A row that names other rows by a rule of the game rather than by their IDs, such as a filter over a table.
class IDataReferences : public virtual Object {
public:
    /// Adds the IDs of the rows that it may name, with all tables loaded.
    virtual void AddReferencedIDs(std::vector<std::string>& ids) const = 0;
};

/// A row or table that checks itself in the authoring tool, with all tables loaded.
class IDataValidate : public virtual Object {
public:
    /// What is wrong; empty when it is valid.
    virtual std::string OnDataValidate() = 0;
};

/// A table that is told before its sheet is imported.
class IDataPreImport : public virtual Object {
public:
    virtual void OnDataPreImport() = 0;
};

/// A row or collection that is told after its sheet was imported. What it sets in registered fields is stored.
class IDataPostImport : public virtual Object {
public:
    virtual void OnDataPostImport() = 0;
};

/// A row class whose rows each pick their own class through the "Type" column.
class IDataGeneric : public virtual Object {
public:
    /// Null when the cell names no class. Usually `TypeTable::Find("Prefix" + type)`.
    virtual const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const = 0;
};

/// The base of every row that is stored inside its table.
class DataBin : public virtual IDataDictItem {
    QUOR_TYPE(DataBin);

public:
    /// A row that is in no table, with the defaults of its class.
    template <class T>
    static Ref<T> Create(std::string id) {
        Ref<T> row = New<T>();
        static_cast<DataBin&>(*row).m_ID = std::move(id);
        return row;
    }

    const std::string& ID() const override { return m_ID; }

protected:
    std::string m_ID;
};

/// The same rows, each as a `T`; one that is not a `T` becomes empty.
template <class T>
std::vector<Ref<T>> CastRows(const RowList& rows) {
    std::vector<Ref<T>> typed;
    typed.reserve(rows.size());
    for (const Ref<IDataDictItem>& row : rows) typed.push_back(Cast<T>(row));
    return typed;
}

/// Those of the rows that are a `T`, in order.
template <class T, class Rows>
std::vector<Ref<T>> RowsOfType(const Rows& rows) {
    std::vector<Ref<T>> typed;
    for (const auto& row : rows) {
        if (Ref<T> match = Cast<T>(row)) typed.push_back(std::move(match));
    }
    return typed;
}
