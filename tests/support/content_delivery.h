#pragma once

#include <string>

namespace test {

/// Does what a login does to the content: resets both managers, initialises them from `location`, and steps frames
/// until they are ready. Throws when they never are.
void StartManagers(const std::string& location);

/// Starts the managers and loads the sprite atlases, from the starter content that the build has packed (the target
/// `content`). Load the tables first.
void StartContent();

} // namespace test
