#include "engine/storage/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/log_output.h"
#include "engine/storage/preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constinit int s_Lock = -1;

fs::path& OpenFolder() {
    static fs::path folder;
    return folder;
}

[[noreturn]] void ThrowUnwritable(const fs::path& folder, std::error_code error) {
    throw IOException(fmt::format("Cannot write to the profile folder '{}': {}", folder.string(), error.message()));
}

void MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) ThrowUnwritable(folder, error);
    if (access(folder.c_str(), W_OK | X_OK) != 0) ThrowUnwritable(folder, {errno, std::generic_category()});
}

/// The system drops the lock when the process ends, however it ends.
int Lock(const fs::path& folder) {
    const int lock = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) ThrowUnwritable(folder, {errno, std::generic_category()});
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
    MakeFolder(absolute);
    const int lock = Lock(absolute);
    try {
        Preferences::Attach(absolute / "preferences.db");
    } catch (...) {
        close(lock);
        throw;
    }
    s_Lock = lock;
    OpenFolder() = absolute;
    Log::SetFile(absolute / "quor.log");
}

void Profile::Close() {
    if (!IsOpen()) return;
    Preferences::Detach();
    Log::SetFile({});
    close(std::exchange(s_Lock, -1));
}

bool Profile::IsOpen() {
    return s_Lock >= 0;
}

const fs::path& Profile::Folder() {
    if (!IsOpen()) throw InvalidOperationException("No profile is open");
    return OpenFolder();
}

fs::path Profile::CacheFolder() {
    return Folder() / "cache";
}

} // namespace engine
