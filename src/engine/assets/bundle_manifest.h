#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/hash128.h"
#include "engine/base/containers.h"
#include "engine/scene/asset.h"

namespace engine {

class Json;

/// Whether a bundle's name can be joined to a folder or a base URL without leaving it. An inner '/' is fine.
bool IsValidBundleName(std::string_view name);

/// The bundles of one build, with their versions and dependencies. Every name in it is valid, every dependency is one
/// of its bundles, and no bundle depends on itself.
class AssetBundleManifest : public Asset {
    QUOR_TYPE(AssetBundleManifest);

public:
    static constexpr std::string_view AssetName = "AssetBundleManifest";
    /// A document with more bundles is refused whole.
    static constexpr size_t MaxBundles = 4096;
    /// The longest chain of dependencies below one bundle. It bounds the work of resolving them, which grows with
    /// the square of a chain's length, and lies far beyond what honest content needs.
    static constexpr int MaxDependencyDepth = 512;

    /// An entry with an invalid name or hash, a dependency that is not kept, a cycle or too deep a chain is left out,
    /// with one warning for the document. Throws `FormatException` when the document is not a list of entries or has
    /// more than `MaxBundles`.
    static Ref<AssetBundleManifest> FromJson(const Json& json);
    Json ToJson() const;
    void Add(const std::string& bundleName, Hash128 hash, std::vector<std::string> directDependencies);

    std::vector<std::string> GetAllAssetBundles() const;
    /// All zero for a bundle that it does not name.
    Hash128 GetAssetBundleHash(std::string_view bundleName) const;
    /// Direct and indirect, in the manifest's order, and never the bundle itself.
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;

private:
    struct Entry {
        Hash128 Hash;
        std::vector<std::string> Dependencies;
    };

    /// Keeps the entries whose dependencies are all kept and not too deep, in their order, and names the others.
    void KeepSoundEntries(OrderedMap<std::string, Entry> entries, std::vector<std::string>& refused);

    OrderedMap<std::string, Entry> m_Bundles;
};

} // namespace engine
