#pragma once

#include "items/keys/key_data.h"

class KeyCatalogData : public DataCatalogData {};

/// Finds the row of any item or key ID, in whichever key table it is.
class KeyCatalog : public DataCatalog<KeyCatalog, KeyCatalogData, KeyData> {};
