#pragma once

namespace engine::detail {

/// Whether the type table has been built in this process, for a test that must be the first to use it.
bool TypeTableBuilt();

} // namespace engine::detail
