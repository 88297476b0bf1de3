#pragma once

#include "data/tables/data_catalog.h"

/// The base of rows that only describe how an item looks.
class ItemVisBaseData : public DataBin {};

class ItemVisCatalogData : public DataCatalogData {};

/// Finds a visual row in whichever table it is.
class ItemVisCatalog : public DataCatalog<ItemVisCatalog, ItemVisCatalogData, ItemVisBaseData> {};
