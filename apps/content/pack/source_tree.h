#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/content/pack/constants.h"
#include "apps/content/pack/diagnostics.h"
#include "apps/content/pack/pack_context.h"

namespace packer {

enum class SourceKind { Scene, Template, Data, Image, Atlas, Sound, Binary };

struct SourceAsset : AssetInfo {
    std::string Name;
    SourceKind Kind = SourceKind::Data;
    bool Listed = true;
    std::vector<std::string> Parts;
    /// The fields of an asset that has no file of its own, made at the first call where the step that added it put
    /// that off; null for an asset of a file.
    const engine::Json* GeneratedFields() const;
    mutable std::optional<engine::Json> Generated;
    std::function<engine::Json()> MakeGenerated;
    /// The half-resolution twin of an atlas.
    bool IsLowAtlas = false;
};

struct SourceBundle {
    Delivery DeliveredBy = Delivery::Content;
    /// Where it is declared.
    std::string File;
    bool Shipped = false;
    bool Intro = false;
    std::optional<double> MaxSizeMB;
};

/// The paths of all files below a source folder that are not skipped, sorted. Throws `IOException`.
std::vector<std::string> ListSourceFiles(const std::filesystem::path& folder);

/// Which assets and bundles a source folder declares. Of its files only constants and bundle settings are read at
/// once; faults in those and in the layout go to the diagnostics.
class SourceTree {
public:
    SourceTree(std::filesystem::path folder, Diagnostics& diagnostics);

    const std::filesystem::path& Folder() const { return m_Folder; }
    const Constants& GetConstants() const { return m_Constants; }
    /// By path.
    const std::map<std::string, SourceAsset, std::less<>>& Assets() const { return m_Assets; }
    const std::map<std::string, SourceBundle>& Bundles() const { return m_Bundles; }
    const SourceAsset* Find(std::string_view nameOrPath) const;

    /// Null, after an error, when its path or name is taken.
    const SourceAsset* Add(GeneratedAsset asset);
    /// The bundle of an asset at that path. Throws `FormatException` when no folder above it declares one.
    std::string BundleOf(std::string_view path, Delivery& delivery);

    /// The text of a file, parsed and with constants replaced. Throws.
    engine::Json Parse(std::string_view text) const;
    /// The same for an asset's file, with its parts merged in. A faulty part is reported and left out.
    engine::Json ReadDocument(const SourceAsset& asset) const;
    /// Reads the class of each data asset; until then its `TypeName` is empty.
    void ReadTypeNames();

private:
    struct BundleFolder {
        std::string Name;
        SourceBundle Settings;
        bool Split = false;
    };

    void ReadSettings(const std::string& path);
    void ReadBundleFolder(const std::string& path);
    void AddFile(const std::string& path);
    void AddPart(const std::string& path);
    std::string BundleFor(const SourceAsset& asset);
    void Declare(const std::string& name, const SourceBundle& bundle);
    const SourceAsset& Insert(SourceAsset asset);

    std::filesystem::path m_Folder;
    Diagnostics& m_Diagnostics;
    Constants m_Constants;
    std::map<std::string, BundleFolder, std::less<>> m_BundleFolders;
    std::map<std::string, std::string, std::less<>> m_AtlasFolders;
    std::map<std::string, SourceBundle> m_Bundles;
    std::map<std::string, SourceAsset, std::less<>> m_Assets;
    std::map<std::string, std::string, std::less<>> m_PathsByName;
};

} // namespace packer
