#include "engine/storage/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/log_output.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage_problems.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constinit int s_Lock = -1;
constinit bool s_Open = false;

fs::path& OpenFolder() {
    static fs::path folder;
    return folder;
}

std::string DescribeUnwritable(const fs::path& folder, std::error_code error) {
    return fmt::format("Cannot write to the profile folder '{}': {}", folder.string(), error.message());
}

/// Makes the folder; empty when it can be written, otherwise why not.
std::string FindWhyUnwritable(const fs::path& folder) {
    std::error_code error;
    if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) return DescribeUnwritable(folder, error);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return DescribeUnwritable(folder, {errno, std::generic_category()});
    return {};
}

/// The system drops the lock when the process ends, however it ends. -1, with the reason, when the folder refuses
/// the lock file.
int Lock(const fs::path& folder, std::string& unwritable) {
    const int lock = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        unwritable = DescribeUnwritable(folder, {errno, std::generic_category()});
        return -1;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        throw IOException(fmt::format("The profile folder '{}' is in use by another client", folder.string()));
    }
    return lock;
}

} // namespace

fs::path Profile::DefaultFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return fs::path(data) / "quor";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return fs::path(home) / ".local/share/quor";
    throw IOException("There is no place for the profile: neither XDG_DATA_HOME nor HOME is set");
}

void Profile::Open(const fs::path& folder) {
    const fs::path absolute = fs::absolute(folder);
    Close();
    std::string unwritable = FindWhyUnwritable(absolute);
    const int lock = unwritable.empty() ? Lock(absolute, unwritable) : -1;
    if (!unwritable.empty()) {
        // The game still starts, so that the player is told in its window; nothing is kept until this is mended.
        Log::Warning(unwritable);
        StorageProblems::Report(StorageProblems::Kind::CannotWrite, absolute, unwritable);
    }
    try {
        Preferences::Attach(absolute / "preferences.db");
    } catch (...) {
        if (lock >= 0) close(lock);
        throw;
    }
    s_Lock = lock;
    s_Open = true;
    OpenFolder() = absolute;
    if (!unwritable.empty()) return;
    // A log that cannot be appended to would end the log without a word.
    try {
        StorageProblems::SetAsideWhatIsNoFile(absolute / "quor.log");
        Log::SetFile(absolute / "quor.log");
    } catch (const IOException& error) {
        Log::Warning(fmt::format("The log cannot be kept: {}", error.what()));
    }
}

void Profile::Close() {
    if (!IsOpen()) return;
    Preferences::Detach();
    Log::SetFile({});
    // What was on its way into the cache is of no use to the next launch.
    std::error_code absent;
    fs::remove_all(CacheFolder() / "incoming", absent);
    if (s_Lock >= 0) close(std::exchange(s_Lock, -1));
    s_Open = false;
}

bool Profile::IsOpen() {
    return s_Open;
}

const fs::path& Profile::Folder() {
    if (!IsOpen()) throw InvalidOperationException("No profile is open");
    return OpenFolder();
}

fs::path Profile::CacheFolder() {
    return Folder() / "cache";
}

} // namespace engine
