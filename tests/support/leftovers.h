#pragma once

namespace test {

/// Unloads the scenes and destroys the objects kept across them, the newest first, so that what a later object leans on
/// as it goes (the clock, the menus) is still there. For a fixture whose tests build a world that the next test in the
/// same process must not meet.
void DestroyAllObjects();

} // namespace test
