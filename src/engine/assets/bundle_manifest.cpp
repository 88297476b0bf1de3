#include "engine/assets/bundle_manifest.h"

#include <set>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(engine::AssetBundleManifest) {}

namespace engine {

bool IsValidBundleName(std::string_view name) {
    constexpr size_t MAX_LENGTH = 240;
    return name.size() <= MAX_LENGTH && IsSafeRelativePath(name) && name.find_first_of("%?#") == name.npos;
}

Ref<AssetBundleManifest> AssetBundleManifest::FromJson(const Json& json) {
    auto manifest = New<AssetBundleManifest>();
    for (const Json& bundle : json.Items()) {
        const std::optional<Hash128> hash = Hash128::Parse(bundle.At("hash").AsString());
        if (!hash || !hash->IsValid()) throw FormatException("The manifest has a malformed hash");
        std::vector<std::string> dependencies;
        for (const Json& name : bundle.At("dependencies").Items()) dependencies.push_back(name.AsString());
        manifest->Add(bundle.At("name").AsString(), *hash, std::move(dependencies));
    }
    for (const auto& [name, entry] : manifest->m_Bundles) {
        for (const std::string& dependency : entry.Dependencies) {
            if (!manifest->m_Bundles.contains(dependency)) throw FormatException(name + " has an unknown dependency");
        }
    }
    return manifest;
}

Json AssetBundleManifest::ToJson() const {
    Json bundles = Json::Array();
    for (const auto& [name, entry] : m_Bundles) {
        const Json dependencies = Json::Array({entry.Dependencies.begin(), entry.Dependencies.end()});
        bundles.Append(Json::Object({{"name", name}, {"hash", entry.Hash.ToString()}, {"dependencies", dependencies}}));
    }
    return bundles;
}

void AssetBundleManifest::Add(const std::string& bundleName, Hash128 hash,
                              std::vector<std::string> directDependencies) {
    if (!IsValidBundleName(bundleName)) throw FormatException("Invalid bundle name " + Json(bundleName).Dump());
    m_Bundles[bundleName] = {hash, std::move(directDependencies)};
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_Bundles) names.push_back(name);
    return names;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
    const Entry* entry = FindValue(m_Bundles, bundleName);
    return entry ? entry->Hash : Hash128{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    const auto start = m_Bundles.find(bundleName);
    if (start == m_Bundles.end()) return {};

    std::set reached{start};
    for (std::vector pending{start}; !pending.empty();) {
        const Entry& entry = pending.back()->second;
        pending.pop_back();
        for (const std::string& name : entry.Dependencies) {
            const auto found = m_Bundles.find(name);
            if (found != m_Bundles.end() && reached.insert(found).second) pending.push_back(found);
        }
    }

    std::vector<std::string> names;
    for (const auto& bundle : reached) {
        if (bundle != start) names.push_back(bundle->first);
    }
    return names;
}

} // namespace engine
