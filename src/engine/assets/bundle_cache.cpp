/*
 * Maps a bundle's name and version to a file at `bundles/<name>/<hash>` in the profile's cache
 * folder, and lists, measures and deletes such files. A download is written to a path from
 * `NewIncomingPath` and enters the cache by a rename in `Commit`, so a half-written file never
 * carries a version's name. No index is kept: the file names give the versions, and the write
 * times give their order.
 */
#include "engine/assets/bundle_cache.h"

#include <algorithm>
#include <functional>

#include "engine/assets/bundle_manifest.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/storage/profile.h"

namespace engine::BundleCache {

namespace fs = std::filesystem;

namespace {

/// One level of folders, so that "ui" and "ui/store" cannot get in each other's way. No valid name has a '#'.
fs::path FolderOf(std::string_view bundleName) {
    // "ui/store" becomes the folder "ui#store", beside "ui" and not inside it.
    return Folder() / Replace(bundleName, "/", "#");
}

} // namespace

fs::path Folder() {
    return Profile::CacheFolder() / "bundles";
}

fs::path PathOf(std::string_view bundleName, Hash128 hash) {
    if (!IsValidBundleName(bundleName)) throw ArgumentException("Invalid bundle name");
    return FolderOf(bundleName) / hash.ToString();
}

bool IsVersionCached(std::string_view bundleName, Hash128 hash) {
    std::error_code absent;
    // The name is tested first because `PathOf` throws for an invalid one.
    return IsValidBundleName(bundleName) && fs::is_regular_file(PathOf(bundleName, hash), absent);
}

std::vector<Hash128> GetCachedVersions(std::string_view bundleName) {
    if (!IsValidBundleName(bundleName)) return {};
    std::error_code absent;
    std::vector<std::pair<fs::file_time_type, Hash128>> files;
    for (const fs::directory_entry& file : fs::directory_iterator(FolderOf(bundleName), absent)) {
        // Files whose names are not hashes are passed over.
        const std::optional<Hash128> hash = Hash128::Parse(file.path().filename().native());
        if (hash) files.emplace_back(file.last_write_time(absent), *hash);
    }
    // Newest first by the time that `Commit` stamped; equal times fall back to the greater hash.
    std::ranges::sort(files, std::greater());

    std::vector<Hash128> versions;
    for (const auto& [time, hash] : files) versions.push_back(hash);
    return versions;
}

void ClearCachedVersion(std::string_view bundleName, Hash128 hash) {
    std::error_code absent;
    if (IsValidBundleName(bundleName)) fs::remove(PathOf(bundleName, hash), absent);
}

void ClearOtherCachedVersions(std::string_view bundleName, Hash128 keep) {
    for (const Hash128 hash : GetCachedVersions(bundleName)) {
        if (hash != keep) ClearCachedVersion(bundleName, hash);
    }
}

void Clear() {
    std::error_code absent;
    fs::remove_all(Folder(), absent);
}

uint64_t UsedSpace() {
    std::error_code absent;
    uint64_t total = 0;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(Folder(), absent)) {
        // Covers the committed versions only, as downloads in progress lie in another folder.
        if (file.is_regular_file()) total += file.file_size();
    }
    return total;
}

uint64_t FreeSpace() {
    std::error_code unknown;
    const fs::space_info space = fs::space(Profile::Folder(), unknown);
    return unknown ? 0 : space.available;
}

fs::path NewIncomingPath() {
    static fs::path swept;
    static uint64_t serial = 0;
    const fs::path folder = Profile::CacheFolder() / "incoming";
    // True on the first call and whenever the cache folder has changed. Later calls must not
    // sweep, or they would delete downloads still in progress.
    if (std::exchange(swept, folder) != folder) {
        std::error_code absent;
        fs::remove_all(folder, absent);
    }
    return folder / std::to_string(++serial);
}

/// A folder where a version belongs, or a file where a bundle's folder belongs, would fail every commit after it.
void SetAsideWhatIsInTheWay(const fs::path& target) {
    std::error_code absent;
    // The parent goes first: while it is a file, no target can exist below it.
    if (fs::exists(target.parent_path(), absent) && !fs::is_directory(target.parent_path(), absent))
        SetAsideDamagedFile(target.parent_path());
    if (fs::exists(target, absent) && !fs::is_regular_file(target, absent)) SetAsideDamagedFile(target);
}

std::error_code Commit(const fs::path& incoming, std::string_view bundleName, Hash128 hash) {
    const fs::path target = PathOf(bundleName, hash);
    SetAsideWhatIsInTheWay(target);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // The file system's own stamps are too coarse to order two versions that arrive close together.
    fs::last_write_time(incoming, fs::file_time_type::clock::now(), error);
    // A failed stamp does not refuse the bundle, and a missing folder makes the rename fail
    // anyway, so only the rename's error is reported.
    error.clear();
    fs::rename(incoming, target, error);
    return error;
}

} // namespace engine::BundleCache
