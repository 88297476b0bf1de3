/*
 * Serves one folder of built content, remembering it by a digest of its manifests. Refresh
 * compares that digest, and only a new folder or digest loads the tables and asks the store for a
 * version number. ReadFile then reads from the folder that the last successful Refresh accepted.
 */
#include "apps/server/content_host.h"

#include <set>

#include "apps/server/store.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"

namespace server {
namespace {

namespace fs = std::filesystem;

/// A manifest is named as its folder is, and holds the hash of every bundle.
std::string DigestOfManifests(const fs::path& host) {
    // The set sorts the digests, so the order in which the directory is walked cannot change the
    // result.
    std::set<std::string> digests;
    if (fs::is_directory(host)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host)) {
            if (entry.is_regular_file() && entry.path().filename() == entry.path().parent_path().filename())
                digests.insert(DigestOf(engine::ReadTextFile(entry.path())));
        }
    }
    return DigestOf(engine::Join("", digests));
}

// With a stored version of 4, another digest gives 5 and the same digest gives 4 again.
int64_t CountVersion(const std::string& digest, Store& store) {
    int64_t version = 0;
    store.Transact([&] {
        engine::TryParse(store.GetValue("contentVersion"), version);
        if (store.GetValue("contentDigest") != digest) ++version;
        store.SetValue("contentDigest", digest);
        store.SetValue("contentVersion", Concat(version));
    });
    return version;
}

} // namespace

void ContentHost::Refresh(const fs::path& folder, Store& store) {
    const std::string digest = DigestOfManifests(folder / "host");
    if (folder == m_Folder && digest == m_Digest) return;
    if (!fs::is_directory(folder / "server"))
        throw engine::IOException(Concat("'", folder.string(), "' is not a folder that quor-content built"));

    // Loaded before the version is counted, so tables that throw leave both the store and the
    // members as they were.
    TableSets variants(folder / "server");
    m_Version = CountVersion(digest, store);
    m_Variants = std::move(variants);
    m_Folder = folder;
    m_Digest = digest;
}

std::optional<std::string> ContentHost::ReadFile(std::string_view path) const {
    // Checked before joining, because appending an absolute path would replace the folder.
    if (!engine::IsSafeRelativePath(path)) return {};
    const fs::path file = m_Folder / "host" / path;
    if (std::error_code error; !fs::is_regular_file(file, error)) return {};
    return engine::ReadTextFile(file);
}

} // namespace server
