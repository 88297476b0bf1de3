/*
 * Sorts the compiled assets into bundles, checks how the bundles depend on each other, and lays
 * out the files for the host and the package. Gather must run first and without errors, since
 * Publish looks up dependencies that it takes to exist. Publish then marks what ships, adds the
 * config that lists it to the built-in bundle, and writes that bundle before those of the two
 * managers. The files go to the OutputFolder, which holds them until its Commit, so an error found
 * while publishing can still stop the build.
 */
#include "apps/content/pack/publisher.h"

#include <fmt/format.h>

#include "content/bundles/content_abm.h"
#include "content/bundles/data_abm.h"
#include "content/shipped/streaming_bundles_config.h"
#include "data/variants/data_variant.h"
#include "data/variants/static_data_config.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/nrbf.h"
#include "engine/assets/resources.h"
#include "engine/base/containers.h"
#include "engine/base/strings.h"

namespace packer {

using namespace engine;

namespace {

// The built-in bundle has no manifest or catalogue, and Publish writes it by itself.
constexpr Delivery MANAGERS[] = {Delivery::Content, Delivery::Data};
constexpr std::string_view SHIPPED_FOLDER = "package/AssetBundles";
constexpr double MAX_SHIPPED_MB = 30;

using NrbfEntries = std::vector<std::pair<std::string, NrbfValue>>;

std::string BuildName(Delivery manager) {
    return manager == Delivery::Data ? DataABM::ABM_NAME : ContentABM::ABM_NAME;
}

// The two sides may differ in signedness, which cmp_greater compares by value.
bool IsOverBudget(uint64_t bytes, double megabytes) {
    return std::cmp_greater(bytes, StreamingBundlesConfig::BudgetInBytes(static_cast<float>(megabytes)));
}

BundleBuilder NrbfBundle(const std::string& assetName, const NrbfValue& root) {
    return BundleBuilder::OfBytes(ToLower(assetName), assetName, std::string(AsText(WriteNrbf(root))));
}

// Maps both ways. With Coin and Gem in "icons", Coin and Gem each lead to "icons", and "icons"
// leads to both. A bundle without listed assets appears in neither map.
NrbfValue MakeCatalogue(const std::map<std::string, std::vector<std::string>>& assetsByBundle) {
    NrbfEntries bundleOfAsset;
    NrbfEntries assetsOfBundle;
    for (const auto& [bundle, assets] : assetsByBundle) {
        for (const std::string& asset : assets) bundleOfAsset.emplace_back(asset, NrbfValue(bundle));
        if (!assets.empty()) assetsOfBundle.emplace_back(bundle, NrbfValue::MakeStringList(assets));
    }
    return NrbfValue::MakeRecord(
        {"Core.AssetBundleCatalogue", "Quor", {"m_AssetsToBundle", "m_BundleToAssets"}},
        {NrbfValue::MakeDictionary(NrbfValue::Element::String, std::move(bundleOfAsset)),
         NrbfValue::MakeDictionary(NrbfValue::Element::StringList, std::move(assetsOfBundle))});
}

} // namespace

Publisher::Publisher(SourceTree& tree, AssetCompiler& compiler, OutputFolder& output, Diagnostics& diagnostics)
    : m_Tree(tree), m_Compiler(compiler), m_Output(output), m_Diagnostics(diagnostics) {}

void Publisher::Gather() {
    // All bundles must be there before the first Collect, which looks up the bundle of its asset
    // and fails on an unknown one.
    for (const auto& [name, source] : m_Tree.Bundles())
        m_Bundles.emplace(name, Bundle{&source, BundleBuilder(name), {}, {}});
    for (const auto& [path, asset] : m_Tree.Assets()) Collect(asset);
    CheckDependencies();
}

void Publisher::Publish() {
    // The order matters: the config is made from the marks, and it must be in the built-in bundle
    // before that is written.
    for (const auto& [name, source] : m_Tree.Bundles()) {
        if (source.Shipped || source.Intro) MarkShipped(name, source.Intro);
    }
    AddShippingConfig();

    const std::string builtIn(Resources::BuiltInBundleName);
    Write("package/" + builtIn, m_Bundles.at(builtIn).Builder);
    Json intro = Json::Object();
    for (const Delivery manager : MANAGERS) {
        PublishManager(manager);
        intro.Set(BuildName(manager), NamesWith(manager, &Bundle::Intro));
    }
    m_Output.Add(fmt::format("{}/intro_bundle_manifest.json", SHIPPED_FOLDER),
                 Json::Object({{AssetBundleUtil::GetPlatformName(), intro}}).Dump(2));
    // Checked once both managers have added their bytes.
    if (IsOverBudget(m_ShippedBytes, MAX_SHIPPED_MB)) {
        m_Diagnostics.Error(SHIPPED_FOLDER,
                            fmt::format("{} bytes are more than {} MB", m_ShippedBytes, MAX_SHIPPED_MB));
    }
}

void Publisher::Collect(const SourceAsset& asset) {
    if (asset.Kind == SourceKind::Image && !asset.Atlas.empty()) return;
    const AssetCompiler::Result& compiled = m_Compiler.Compile(asset);
    Bundle& bundle = m_Bundles.at(asset.Bundle);
    // A faulty asset has been reported, and nothing is published then.
    if (compiled.Packed) bundle.Builder.Add(*compiled.Packed);
    bundle.Dependencies.insert(compiled.Dependencies.begin(), compiled.Dependencies.end());
    // Keeps the first asset that needs each dependency, to name it in errors. Each name in
    // Dependencies thus has an entry here, on which the lookups in CheckDependencies and FindRing
    // rely.
    for (const std::string& dependency : compiled.Dependencies) bundle.FirstUsers.emplace(dependency, asset.Path);
    if (asset.Listed) bundle.ListedAssets.push_back(asset.Name);
}

void Publisher::CheckDependencies() {
    bool sound = true;
    for (const auto& [name, bundle] : m_Bundles) {
        for (const std::string& dependency : bundle.Dependencies) {
            const Bundle* other = FindValue(m_Bundles, dependency);
            const std::string& user = bundle.FirstUsers.at(dependency);
            if (!other) {
                m_Diagnostics.Error(user,
                                    fmt::format("it refers into the bundle \"{}\", which does not exist", dependency));
                sound = false;
            } else if (other->Source->DeliveredBy != bundle.Source->DeliveredBy) {
                m_Diagnostics.Error(user,
                                    fmt::format("it refers into the bundle \"{}\" of another manager", dependency));
                sound = false;
            }
        }
    }
    // A ring is only looked for among bundles that all exist.
    if (!sound) return;
    // Shared by all the walks, so that a bundle reached from several others is walked once.
    std::set<std::string> done;
    for (const auto& [name, bundle] : m_Bundles) {
        std::vector<std::string> path;
        FindRing(name, path, done);
    }
}

/// A depth-first walk that reports the first ring through each bundle that it has not been through yet.
bool Publisher::FindRing(const std::string& name, std::vector<std::string>& path, std::set<std::string>& done) {
    if (done.contains(name)) return false;
    // The path holds the bundles now being walked, so meeting one of them again closes a ring.
    // With the path a, b, c and the name b, the text becomes "b -> c -> b", with the asset behind
    // each step; a only leads there and is left out.
    if (const auto start = std::ranges::find(path, name); start != path.end()) {
        std::string ring = *start;
        for (auto from = start; from != path.end(); ++from) {
            const std::string& to = std::next(from) == path.end() ? name : *std::next(from);
            ring += fmt::format(" -> {} (by {})", to, m_Bundles.at(*from).FirstUsers.at(to));
        }
        m_Diagnostics.Error(m_Bundles.at(*start).Source->File, fmt::format("its bundle depends on itself: {}", ring));
        return true;
    }
    path.push_back(name);
    bool found = false;
    // The call stands on the right of |=, so the other dependencies are still walked after a ring
    // is found.
    for (const std::string& dependency : m_Bundles.at(name).Dependencies) found |= FindRing(dependency, path, done);
    path.pop_back();
    // Marked only after the walk: the check for done bundles comes first, and would hide a ring if
    // the mark were set on entry.
    done.insert(name);
    return found;
}

// Spreads the mark to all that the bundle depends on, as it cannot be loaded without them. Intro
// implies shipped. A bundle that is shipped but not yet intro is walked again for the intro mark,
// so its dependencies get that too.
void Publisher::MarkShipped(const std::string& name, bool intro) {
    Bundle& bundle = m_Bundles.at(name);
    if (intro ? bundle.Intro : bundle.Shipped) return;
    bundle.Shipped = true;
    bundle.Intro |= intro;
    for (const std::string& dependency : bundle.Dependencies) MarkShipped(dependency, intro);
}

Json Publisher::NamesWith(Delivery manager, bool Bundle::* flag) const {
    Json names = Json::Array();
    for (const auto& [name, bundle] : m_Bundles) {
        if (bundle.Source->DeliveredBy == manager && bundle.*flag) names.Append(name);
    }
    return names;
}

void Publisher::AddShippingConfig() {
    Json configs = Json::Array();
    for (const Delivery manager : MANAGERS) {
        const Json names = NamesWith(manager, &Bundle::Shipped);
        // To the game an empty list would mean all bundles.
        if (names.Size() > 0)
            configs.Append(Json::Object({{"BuildName", BuildName(manager)}, {"StreamingBundles", names}}));
    }
    // When nothing ships, no config asset is made.
    if (configs.Size() == 0) return;

    const Json platform = Json::Object({{"Platform", AssetBundleUtil::GetPlatformName()}, {"Configs", configs}});
    const SourceAsset* config = m_Tree.Add({.Path = "builtin/StreamingBundlesConfig.asset",
                                            .Bundle = std::string(Resources::BuiltInBundleName),
                                            .DeliveredBy = Delivery::BuiltIn,
                                            .TypeName = "StreamingBundlesConfig",
                                            .Fields = Json::Object({{"Platforms", Json::Array({platform})}})});
    // Gather has been through the tree already, so an asset added now has to be collected here.
    // Add gives null when it did not take the asset.
    if (config) Collect(*config);
}

uint64_t Publisher::Write(const std::string& path, const BundleBuilder& bundle) {
    // The hash serves as the version, so a bundle is packed only when the output lacks it in this
    // form.
    return m_Output.Add(path, bundle.Hash(), [&] { return bundle.Pack(); });
}

void Publisher::Ship(const std::string& name, const Bundle& bundle, const std::string& managerFolder) {
    const uint64_t size = Write(fmt::format("{}/{}/{}", SHIPPED_FOLDER, managerFolder, name), bundle.Builder);
    // Intro bundles get a second copy directly in the platform's folder. It does not count towards
    // the shipped bytes, which take each bundle once.
    if (bundle.Intro)
        Write(fmt::format("{}/{}/{}", SHIPPED_FOLDER, AssetBundleUtil::GetPlatformName(), name), bundle.Builder);
    m_ShippedBytes += size;
    if (const std::optional<double> budget = bundle.Source->MaxSizeMB; budget && IsOverBudget(size, *budget)) {
        m_Diagnostics.Error(bundle.Source->File, fmt::format("maxSizeMB: \"{}\" takes {} bytes", name, size));
    }
}

void Publisher::PublishManager(Delivery manager) {
    const std::string manifestName = AssetBundleUtil::GetManifestBundleName(BuildName(manager));
    const std::string folder = fmt::format("{}/{}", AssetBundleUtil::GetPlatformName(), manifestName);
    AssetBundleManifest manifest;
    NrbfEntries sizes;
    // Writes a bundle for the host and notes it in both the manifest and the list of sizes, so
    // that these agree with the files.
    const auto host = [&](const std::string& name, const BundleBuilder& bundle,
                          const std::set<std::string>& dependencies) {
        manifest.Add(name, bundle.Hash(), {dependencies.begin(), dependencies.end()});
        sizes.emplace_back(name, NrbfValue(Write(fmt::format("host/{}/{}", folder, name), bundle)));
    };

    std::map<std::string, std::vector<std::string>> catalogue;
    for (const auto& [name, bundle] : m_Bundles) {
        if (bundle.Source->DeliveredBy != manager) continue;
        host(name, bundle.Builder, bundle.Dependencies);
        catalogue[name] = bundle.ListedAssets;
        // Start-up reads the base tables from the package to choose a quality tier, whatever the manager ships.
        if (bundle.Shipped || name == StaticDataConfig::GetVariantAssetBundleName(DataVariant::Base().Name()))
            Ship(name, bundle, folder);
    }
    const std::string catalogueName = AssetBundleUtil::GetCatalogueAssetName(BuildName(manager));
    host(ToLower(catalogueName), NrbfBundle(catalogueName, MakeCatalogue(catalogue)), {});
    const std::string sizesName = AssetBundleUtil::GetSizesAssetName(BuildName(manager));
    // The argument is built before `host` runs, so the list covers the manager's bundles and the
    // catalogue, but not itself. The manifest does name it.
    host(ToLower(sizesName), NrbfBundle(sizesName, NrbfValue::MakeDictionary(NrbfValue::Element::UInt64, sizes)), {});

    // Last, so that a client never reads a manifest ahead of its bundles.
    const BundleBuilder manifestBundle = BundleBuilder::OfManifest(ToLower(manifestName), manifest);
    // Written without `host`, as the manifest cannot list itself.
    Write(fmt::format("host/{}/{}", folder, manifestName), manifestBundle);
    // Goes by the mark, so base tables that were put into the package without it do not bring the
    // manifest along.
    if (NamesWith(manager, &Bundle::Shipped).Size() > 0) {
        Write(fmt::format("{}/{}/{}", SHIPPED_FOLDER, folder, manifestName), manifestBundle);
    }
}

} // namespace packer
