/*
 * Holds rows under a collection ID and finds collections by that ID. The dictionary's lookups
 * share `Find`, so an empty key throws in each of them, while a miss throws only in `operator[]`.
 */
#include "data/tables/data_collection.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(DataCollectionBase) {
    QUOR_FIELDS(m_CollectionID, m_List);
}

std::string DataCollectionBase::ToString() const {
    // Rows A and B give `[{A},{B},]` and a line break: the comma follows the last row too.
    std::string text = "[";
    for (const Ref<IDataDictItem>& row : m_List) text += Concat("{", row, "},");
    return text + "]\n";
}

// `id` is a copy, so a collection may be assigned its own ID; the hook runs once both fields are
// set.
void DataCollectionBase::Assign(std::string id, RowList rows) {
    m_CollectionID = std::move(id);
    m_List = std::move(rows);
    OnRowsChanged();
}

void CollectionDict::Add(const Ref<DataCollectionBase>& collection) {
    m_Collections.try_emplace(collection->CollectionID(), collection);
}

bool CollectionDict::ContainsKey(std::string_view key) const {
    return Find(key, ".ContainsKey()") != nullptr;
}

bool CollectionDict::TryGetValue(std::string_view key, Ref<DataCollectionBase>& collection) const {
    const Ref<DataCollectionBase>* found = Find(key, ".TryGetValue()");
    collection = found ? *found : nullptr;
    return found != nullptr;
}

const Ref<DataCollectionBase>& CollectionDict::operator[](std::string_view key) const {
    if (const Ref<DataCollectionBase>* found = Find(key, "[]")) return *found;
    throw engine::KeyNotFoundException(Concat("There is no collection '", key, "'"));
}

const Ref<DataCollectionBase>* CollectionDict::Find(std::string_view key, const char* operation) const {
    if (key.empty()) throw engine::ArgumentException(Concat("CollectionDict", operation, " Key is null or empty"));
    return FindValue(m_Collections, key);
}
