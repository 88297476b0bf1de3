#pragma once

#include "data/tables/collection_table.h"
#include "data/tables/data_catalog.h"

/// The base of a table of keys: `class CurrencyDB : public KeyDBBase<CurrencyDB, CurrencyData> {};`
template <class TSingleton, class TData>
using KeyDBBase = CatalogMember<DataBaseBin<TSingleton, TData>>;

/// The base of a table of keys that also groups them.
template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
using KeyDBBaseWithCollectionAndDictionary =
    CatalogMember<DataBaseWithCollectionAndDictionaryBin<TSingleton, TData, TCollection>>;
