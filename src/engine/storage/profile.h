#pragma once

#include <filesystem>

namespace engine {

/// The folder that holds everything one installation keeps: preferences, the device key and caches.
/// One process at a time may have it open.
class Profile {
public:
    /// "quor" under the user's XDG data folder.
    static std::filesystem::path DefaultFolder();

    /// Makes the folder if needed, locks it and loads the preferences, closing any profile that was open. A folder
    /// that cannot be written is still opened, with the preferences in memory, and reported to `StorageProblems`.
    /// Throws IOException when another process has it.
    static void Open(const std::filesystem::path& folder);
    /// Saves the preferences and gives the folder up, with what was on its way into the cache. A failure to save
    /// is logged.
    static void Close();

    static bool IsOpen();
    /// These throw InvalidOperationException while no profile is open.
    static const std::filesystem::path& Folder();
    /// For files that can be fetched again.
    static std::filesystem::path CacheFolder();
};

} // namespace engine
