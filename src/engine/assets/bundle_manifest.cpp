/*
 * Turns a JSON list of bundles into a manifest and answers questions about versions and
 * dependencies. `FromJson` first drops entries that are malformed in themselves, then
 * `KeepSoundEntries` drops those whose dependencies are missing, refused, circular or too deep.
 * Both add to one list of refused names, which ends in a single warning. The lookups afterwards
 * rely on the order in which the entries were stored.
 */
#include "engine/assets/bundle_manifest.h"

#include <set>

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(engine::AssetBundleManifest) {}

namespace engine {

bool IsValidBundleName(std::string_view name) {
    constexpr size_t MAX_LENGTH = 240;
    // '%', '?' and '#' have a meaning of their own in a URL, and the bundle cache also uses '#' in
    // place of '/' in its folder names.
    return name.size() <= MAX_LENGTH && IsSafeRelativePath(name) && name.find_first_of("%?#") == name.npos;
}

namespace {

/// Quoted, so that no name from outside can pass for part of the message.
std::string DescribeRefused(const std::vector<std::string>& names) {
    constexpr size_t MaxNamed = 8;
    std::string text;
    // Names at most eight: of ten refused bundles, eight are listed, followed by "and 2 more".
    for (size_t i = 0; i < names.size() && i < MaxNamed; ++i) text += (i ? ", " : "") + Json(names[i]).Dump();
    if (names.size() > MaxNamed) text += fmt::format(" and {} more", names.size() - MaxNamed);
    return text;
}

} // namespace

Ref<AssetBundleManifest> AssetBundleManifest::FromJson(const Json& json) {
    // Outside the `try` below, so a document that is not a list fails as a whole instead of
    // counting as one refused entry.
    const std::vector<Json>& items = json.Items();
    if (items.size() > MaxBundles)
        throw FormatException(
            fmt::format("The manifest has {} bundles, more than the limit of {}", items.size(), MaxBundles));

    OrderedMap<std::string, Entry> entries;
    std::vector<std::string> refused;
    for (const Json& bundle : items) {
        const Json* name = bundle.IsObject() ? bundle.Find("name") : nullptr;
        // An entry without a usable name is shown by the first 64 characters of its JSON.
        const std::string shown = name && name->IsString() ? name->AsString() : bundle.Dump().substr(0, 64);
        try {
            const std::optional<Hash128> hash = Hash128::Parse(bundle.At("hash").AsString());
            if (!IsValidBundleName(name ? name->AsString() : "") || !hash || !hash->IsValid()) {
                refused.push_back(shown);
                continue;
            }
            std::vector<std::string> dependencies;
            for (const Json& dependency : bundle.At("dependencies").Items())
                dependencies.push_back(dependency.AsString());
            // A name that occurs twice keeps the hash and dependencies of its later entry.
            entries[name->AsString()] = {*hash, std::move(dependencies)};
        } catch (const FormatException&) {
            refused.push_back(shown);
        }
    }

    auto manifest = New<AssetBundleManifest>();
    manifest->KeepSoundEntries(std::move(entries), refused);
    if (!refused.empty()) {
        Log::Warning(fmt::format("The bundle manifest names {} bundles that cannot be used, and they are left out: {}",
                                 refused.size(), DescribeRefused(refused)));
    }
    return manifest;
}

void AssetBundleManifest::KeepSoundEntries(OrderedMap<std::string, Entry> entries, std::vector<std::string>& refused) {
    // Depth first without recursion, so that a long chain costs no stack. Each entry is settled once.
    enum class Mark { New, Open, Kept, Refused };
    // `Open` entries are on the stack now, so meeting one again means a cycle. `Kept` and
    // `Refused` are final. The marks go by position, so `entries` must not change during the walk.
    std::vector<Mark> marks(entries.size(), Mark::New);
    std::vector<int> depths(entries.size(), 0);
    const auto indexOf = [&](const std::string& name) -> std::ptrdiff_t {
        const auto found = entries.find(name);
        return found == entries.end() ? -1 : found - entries.begin();
    };

    for (size_t root = 0; root < entries.size(); ++root) {
        if (marks[root] != Mark::New) continue;
        marks[root] = Mark::Open;
        std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
        while (!stack.empty()) {
            auto& [index, next] = stack.back();
            const std::vector<std::string>& dependencies = (entries.begin() + index)->second.Dependencies;
            bool refuse = false;
            while (next < dependencies.size()) {
                const std::ptrdiff_t dependency = indexOf(dependencies[next]);
                // With A on B, B on C and C on A, C finds A open and is refused; B and then A are
                // refused in turn, and so is whatever depends on them.
                if (dependency < 0 || marks[dependency] == Mark::Open || marks[dependency] == Mark::Refused) {
                    refuse = true;
                    break;
                }
                // `next` stays where it is, so that this entry looks at the same dependency again
                // once it is settled.
                if (marks[dependency] == Mark::New) break;
                // The longest chain below the entry: where A needs B and B needs C, C has 0, B has
                // 1 and A has 2.
                depths[index] = std::max(depths[index], depths[dependency] + 1);
                ++next;
            }
            if (!refuse && next < dependencies.size()) {
                const auto dependency = static_cast<size_t>(indexOf(dependencies[next]));
                marks[dependency] = Mark::Open;
                // May move the stack's storage and leave `index` and `next` dangling, so the loop
                // starts over at once.
                stack.emplace_back(dependency, 0);
                continue;
            }
            // A depth of 512 is kept and 513 refused, which also refuses each bundle that depends
            // on it.
            marks[index] = refuse || depths[index] > MaxDependencyDepth ? Mark::Refused : Mark::Kept;
            stack.pop_back();
        }
    }

    // A separate pass, because the walk settles dependencies first and the manifest is to keep the
    // document's order.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (marks[entry - entries.begin()] == Mark::Kept) {
            m_Bundles.emplace(entry->first, entry->second);
        } else {
            refused.push_back(entry->first);
        }
    }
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
    // Replaces an entry of the same name. The dependencies are stored unchecked, so they may name
    // bundles that are added later.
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

    // Holds iterators, which sort by position, and so gives the result in the manifest's order.
    // Starting with the bundle itself keeps a cycle from queuing it again.
    std::set reached{start};
    for (std::vector pending{start}; !pending.empty();) {
        const Entry& entry = pending.back()->second;
        pending.pop_back();
        for (const std::string& name : entry.Dependencies) {
            const auto found = m_Bundles.find(name);
            // Skips names that the manifest does not have, and queues a bundle only when first
            // reached: if A needs B and C, and B needs C, then C is visited once.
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
