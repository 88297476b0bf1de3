#pragma once

#include <string>

#include "engine/base/json.h"

/// Sets one key of the local backend's control file, which takes effect with the backend's next request; a null value
/// takes the key back.
void SetBackendControl(const std::string& key, const engine::Json& value);
