#pragma once

#include <array>
#include <vector>

#include "data/variants/data_variant.h"
#include "engine/base/containers.h"
#include "engine/scene/asset.h"

/// What the data of each variant is called, and where the authoring tool finds and puts it. The game uses only the
/// static naming rules.
class StaticDataConfig : public engine::DataAsset {
    QUOR_TYPE(StaticDataConfig);

public:
    enum class RootFolder { Source = 0, Client = 1, Server = 2 };
    using Variants = OrderedMap<std::string, DataVariant>;

    static constexpr const char* DATA_BUNDLE_PATH = "data2/";
    static constexpr const char* VARIANTS_FOLDER = "Variants";

    static std::string GetVariantAssetBundleName(std::string_view variant);
    static std::string GetVariantDBMasterName(std::string_view variant);
    static std::string GetMasterAssetName(std::string_view variant);
    static std::string GetShortVariantsPath(std::string_view variant);

    /// The configuration that the authoring tool is working with; the game has none.
    static bool TryGet(Ref<StaticDataConfig>& config);
    void EditorMakeCurrent();

    const std::vector<std::string>& ServerDataSheetNames() const { return m_ServerDataSheetNames; }

    const std::string& GetRootPath(RootFolder root) const { return m_RootPaths.at(static_cast<size_t>(root)); }
    void SetRootPath(RootFolder root, std::string path) { m_RootPaths.at(static_cast<size_t>(root)) = std::move(path); }
    std::string GetPath(RootFolder root, std::string_view variant) const;
    std::string GetVariantsPath(RootFolder root) const;
    std::string GetClientAssetPath(std::string_view variant, const engine::Type& assetType) const;
    std::string GetMasterAssetPath(std::string_view variant) const;
    std::string GetServerAssetPath(std::string_view variant, std::string_view serverSheetName) const;

    /// The source folder of a variant other than the base, inside those of its ancestors. When the chain of parents
    /// is broken it logs an error and gives the folder of all variants.
    std::string GetDataVariantPath(const DataVariant& variant, const Variants& variants) const;
    /// Every variant's folder, parents first. A folder of CSV files is a workbook, and one whose name begins with an
    /// underscore is set aside.
    std::vector<std::string> GetAllVariantPaths() const;
    Variants BuildVariantsDictionary(bool includeBase) const;
    /// One variant and its ancestors, without the base.
    Variants BuildVariantsDictionary(const std::string& variant) const;

private:
    /// The folder names from below the folder of all variants down to `path`.
    std::vector<std::string> BranchOf(const std::string& path) const;

    std::vector<std::string> m_ServerDataSheetNames;
    std::array<std::string, 3> m_RootPaths;
};
