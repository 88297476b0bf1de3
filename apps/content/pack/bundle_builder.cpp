/*
 * Gathers packed assets as an index and a set of named entries, from which both the hash and the
 * archive are made. Add extends the two together, and they must stay in step. OfBytes and
 * OfManifest wrap a single asset and go through Add as well.
 */
#include "apps/content/pack/bundle_builder.h"

#include "engine/assets/bundle_manifest.h"

namespace packer {

using namespace engine;

BundleBuilder::BundleBuilder(const std::string& name)
    : m_Index(Json::Object({{"name", name}, {"assets", Json::Array()}})) {}

BundleBuilder BundleBuilder::OfBytes(const std::string& name, const std::string& assetName, std::string bytes) {
    BundleBuilder bundle(name);
    bundle.Add({assetName + ".bytes", Json::Object({{"type", PackedAsset::BinaryType}}), {std::move(bytes)}});
    return bundle;
}

BundleBuilder BundleBuilder::OfManifest(const std::string& name, const AssetBundleManifest& manifest) {
    BundleBuilder bundle(name);
    const Json document = Json::Object({{"type", PackedAsset::ManifestType}, {"bundles", manifest.ToJson()}});
    bundle.Add({std::string(AssetBundleManifest::AssetName) + ".asset", document, {}});
    return bundle;
}

// Give each path once: a repeated path would replace its entries but gain a second index row.
void BundleBuilder::Add(const PackedAsset& asset) {
    Json& entry =
        m_Index.At("assets").Append(Json::Object({{"path", asset.Path}, {"type", asset.Document.At("type")}}));
    // Only documents with a root get a component list, and it covers the root object, not its
    // children.
    if (const Json* root = asset.Document.Find("root")) {
        Json& components = entry.Set("components", Json::Array());
        for (const Json& component : root->At("components").Items()) components.Append(component.At("type"));
    }
    m_Entries[PackedAsset::DocumentEntry(asset.Path)] = asset.Document.Dump();
    for (size_t i = 0; i < asset.Payloads.size(); ++i) {
        m_Entries[PackedAsset::PayloadEntry(asset.Path, i)] = asset.Payloads[i];
    }
}

Hash128 BundleBuilder::Hash() const {
    // The index lists assets in the order of the Add calls, so the same assets added in another
    // order hash differently.
    ContentDigest digest(m_Index.Dump());
    for (const auto& [name, contents] : m_Entries) digest.Add(name, contents);
    return digest.Finish();
}

std::string BundleBuilder::Pack() const {
    // The index joins a copy, which keeps m_Entries to the assets alone and lets Hash and Pack be
    // called in either order.
    ArchiveEntries entries = m_Entries;
    entries.emplace(PackedAsset::IndexEntry, m_Index.Dump());
    return BundleArchive::Pack(entries);
}

} // namespace packer
