#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/assets/hash128.h"

/// The bundles kept on the device, by name and version, in the profile folder. Only complete, readable files enter
/// it. There is one cache; it is always ready and writable, and nothing in it expires. An invalid name is in no cache.
namespace engine::BundleCache {

bool IsVersionCached(std::string_view bundleName, Hash128 hash);
/// The newest first.
std::vector<Hash128> GetCachedVersions(std::string_view bundleName);
void ClearCachedVersion(std::string_view bundleName, Hash128 hash);
void ClearOtherCachedVersions(std::string_view bundleName, Hash128 keep);
void Clear();

std::filesystem::path Folder();
uint64_t UsedSpace();
uint64_t FreeSpace();

/// Where a version lies when it is cached. Throws `ArgumentException` for an invalid name.
std::filesystem::path PathOf(std::string_view bundleName, Hash128 hash);
/// An unused path for a download in progress. What a killed process left there is deleted by the next one.
std::filesystem::path NewIncomingPath();
/// Moves a verified download into the cache, and gives the error that refused it, if one did. Throws `IOException`
/// when what stands in the way cannot be set aside.
std::error_code Commit(const std::filesystem::path& incoming, std::string_view bundleName, Hash128 hash);

} // namespace engine::BundleCache
