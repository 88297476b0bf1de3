#include "support/temp_folder.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/base/exception.h"

namespace {

namespace fs = std::filesystem;

/// Where the folders are made: TMPDIR when it is set; otherwise the memory file system where the machine has one with
/// room, and the system's temporary folder where it has none. A test's files never need to outlive the machine, and a
/// kill of the process leaves them whole either way, but each write of a store syncs to the disk, which on a loaded
/// machine took most of the time of the tests that write often.
fs::path Base() {
    if (const char* chosen = std::getenv("TMPDIR"); chosen && *chosen) return chosen;
    // A container's memory file system may be a few megabytes: the parallel tests need room for their profiles.
    constexpr const char* Memory = "/dev/shm";
    constexpr unsigned long long MemoryRoom = 1ull << 30;
    struct statvfs memory{};
    if (access(Memory, W_OK | X_OK) == 0 && statvfs(Memory, &memory) == 0 &&
        static_cast<unsigned long long>(memory.f_bavail) * memory.f_frsize >= MemoryRoom)
        return Memory;
    return fs::temp_directory_path();
}

} // namespace

TempFolder::TempFolder() {
    std::string name = Base() / "quor-test-XXXXXX";
    if (!mkdtemp(name.data())) throw engine::IOException("Cannot make the folder " + name);
    m_Path = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
}
