/*
 * Collects problems with stored files in a list behind a mutex, and moves aside whatever cannot be
 * used as a file. Both checking functions rename the obstacle, log it and then call Report, which
 * queues it until Take empties the list.
 */
#include "engine/storage/storage_problems.h"

#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::StorageProblems {
namespace {

std::mutex& Guard() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Problem>& Pending() {
    static std::vector<Problem> problems;
    return problems;
}

} // namespace

void Report(Kind what, std::filesystem::path file, std::string detail) {
    const std::scoped_lock lock(Guard());
    Pending().push_back({what, std::move(file), std::move(detail)});
}

std::vector<Problem> Take() {
    const std::scoped_lock lock(Guard());
    // Swaps in an empty list under the same lock, so that each problem is handed out once.
    return std::exchange(Pending(), {});
}

bool SetAsideWhatIsNoFile(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code absent;
    // Links are not followed, so a symbolic link counts as no regular file, even when it points to
    // one. A missing file gives a status that exists() refuses, with no exception.
    const fs::file_status status = fs::symlink_status(file, absent);
    if (!fs::exists(status) || fs::is_regular_file(status)) return false;
    const fs::path aside = SetAsideDamagedFile(file);
    Log::Warning(
        fmt::format("Something that is not a file was moved from '{}' to '{}'", file.string(), aside.string()));
    Report(Kind::SetAside, file, "not a file");
    return true;
}

bool TryReadSoundFile(const std::filesystem::path& file, const std::function<bool(std::string_view)>& isSound,
                      std::string& contents) {
    namespace fs = std::filesystem;
    std::error_code absent;
    const fs::file_status status = fs::symlink_status(file, absent);
    if (!fs::exists(status)) return false;
    if (fs::is_regular_file(status)) {
        // A failed read throws before anything is moved; only contents that were read and refused
        // are set aside.
        contents = ReadTextFile(file);
        if (isSound(contents)) return true;
    }
    const fs::path aside = SetAsideDamagedFile(file);
    Log::Info(fmt::format("A damaged profile file was moved to '{}'", aside.string()));
    Report(Kind::SetAside, file, "damaged");
    contents.clear();
    return false;
}

} // namespace engine::StorageProblems
