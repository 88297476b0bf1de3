/*
 * Turns variant names into bundle, asset and folder names, and reads the tree of variants back
 * from the source folders. Nesting stands for parentage: the folder walk yields paths, BranchOf()
 * cuts each into names, and both BuildVariantsDictionary() overloads make variants of them. The
 * path methods need the root paths to be set first, and TryGet() finds a configuration only after
 * EditorMakeCurrent() has named one.
 */
#include "data/variants/static_data_config.h"

#include "core/logging/debug_util.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

namespace fs = std::filesystem;

QUOR_REGISTER(StaticDataConfig) {
    QUOR_FIELDS(m_ServerDataSheetNames);
}

namespace {

// Weak, so that being current does not keep a configuration alive.
Weak<StaticDataConfig> s_Current;

bool IsVariantFolder(const fs::directory_entry& entry) {
    if (!entry.is_directory() || entry.path().filename().string().starts_with('_')) return false;
    const auto isSheet = [](const fs::directory_entry& file) { return file.path().extension() == ".csv"; };
    // One CSV file directly inside makes the folder a workbook. Files deeper down do not count,
    // since this iterator does not descend.
    return std::none_of(fs::directory_iterator(entry.path()), fs::directory_iterator(), isSheet);
}

/// Sorted, so that the result does not depend on the file system.
void AddVariantFolders(const fs::path& parent, std::vector<std::string>& paths) {
    std::set<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent)) {
        if (IsVariantFolder(entry)) folders.insert(entry.path());
    }
    // Each folder goes in before its children: with B inside A, and C beside A, the result is A,
    // A/B, C. A folder that was turned down is not entered, so nothing below it is found either.
    for (const fs::path& folder : folders) {
        paths.push_back(folder.string());
        AddVariantFolders(folder, paths);
    }
}

} // namespace

// "LiveOps" gives "data2/liveops".
std::string StaticDataConfig::GetVariantAssetBundleName(std::string_view variant) {
    return DATA_BUNDLE_PATH + engine::ToLower(variant);
}

std::string StaticDataConfig::GetVariantDBMasterName(std::string_view variant) {
    return Concat("_", variant, "DBMaster");
}

std::string StaticDataConfig::GetMasterAssetName(std::string_view variant) {
    return GetVariantDBMasterName(variant) + ".asset";
}

// This layout is flat: the base gives "Base" and Tavorin gives "Variants/Tavorin", without its
// parent LiveOps. Only the source folders are nested, and GetDataVariantPath() builds those paths.
std::string StaticDataConfig::GetShortVariantsPath(std::string_view variant) {
    return variant == DataVariant::Base().Name() ? std::string(variant) : Format("{0}/{1}", VARIANTS_FOLDER, variant);
}

bool StaticDataConfig::TryGet(Ref<StaticDataConfig>& config) {
    config = s_Current ? s_Current.Lock() : nullptr;
    return !config.IsEmpty();
}

void StaticDataConfig::EditorMakeCurrent() {
    s_Current = this;
}

std::string StaticDataConfig::GetPath(RootFolder root, std::string_view variant) const {
    return Concat(GetRootPath(root), "/", GetShortVariantsPath(variant));
}

std::string StaticDataConfig::GetVariantsPath(RootFolder root) const {
    return Concat(GetRootPath(root), "/", VARIANTS_FOLDER);
}

std::string StaticDataConfig::GetClientAssetPath(std::string_view variant, const engine::Type& assetType) const {
    return Format("{0}/{1}.asset", GetPath(RootFolder::Client, variant), assetType.FullName());
}

std::string StaticDataConfig::GetMasterAssetPath(std::string_view variant) const {
    return Concat(GetPath(RootFolder::Client, variant), "/", GetMasterAssetName(variant));
}

std::string StaticDataConfig::GetServerAssetPath(std::string_view variant, std::string_view serverSheetName) const {
    return Concat(GetPath(RootFolder::Server, variant), "/", serverSheetName, ".json");
}

std::string StaticDataConfig::GetDataVariantPath(const DataVariant& variant, const Variants& variants) const {
    const std::string root = GetVariantsPath(RootFolder::Source);
    std::string path = variant.Name();
    size_t steps = 0;
    // Climbs towards the base and puts each ancestor's name in front. For Tavorin the path starts
    // as "Tavorin", becomes "LiveOps/Tavorin", and the loop ends because the parent of LiveOps is
    // the base. So `variants` must hold the ancestors, but need not hold the base.
    for (const DataVariant* current = &variant; current->Parent() != DataVariant::Base().Name();) {
        current = FindValue(variants, current->Parent());
        // A chain with more steps than there are variants runs in a circle.
        if (!current || ++steps > variants.size()) {
            Core::DebugUtil::Error(Concat("[StaticDataConfig] GetDataVariantPath() Data variant path ", path,
                                          " could not complete because varient.parent does not exist."));
            return root;
        }
        path = Concat(current->Name(), "/", path);
    }
    return Concat(root, "/", path);
}

std::vector<std::string> StaticDataConfig::GetAllVariantPaths() const {
    std::vector<std::string> paths;
    const fs::path root = GetVariantsPath(RootFolder::Source);
    // A directory iterator throws on a folder that does not exist, so a missing root is handled
    // here and gives an empty list.
    if (fs::is_directory(root)) AddVariantFolders(root, paths);
    return paths;
}

std::vector<std::string> StaticDataConfig::BranchOf(const std::string& path) const {
    // Cuts by length, so `path` must lie below the folder of all variants; the extra one is the
    // separator. What follows "Variants/" in ".../Variants/LiveOps/Tavorin" becomes "LiveOps" and
    // "Tavorin".
    return engine::SplitAny(path.substr(GetVariantsPath(RootFolder::Source).size() + 1), "/\\");
}

StaticDataConfig::Variants StaticDataConfig::BuildVariantsDictionary(bool includeBase) const {
    const DataVariant& base = DataVariant::Base();
    Variants variants;
    // The base goes in first, so a folder that is also named "Base" counts as a duplicate.
    if (includeBase) variants.emplace(base.Name(), base);
    for (const std::string& path : GetAllVariantPaths()) {
        const std::vector<std::string> branch = BranchOf(path);
        const std::string& name = branch.back();
        const std::string& parent = branch.size() > 1 ? branch[branch.size() - 2] : base.Name();
        // The first folder of a name wins: try_emplace() leaves the entry alone for a later one,
        // which is then reported.
        if (variants.try_emplace(name, name, parent).second) continue;
        Core::DebugUtil::DevException(Concat("[ImportData] BuildVariantsDictionary() The variant '", name,
                                             "' is trying to be added twice. Variants can not share names. Please "
                                             "ensure no variant folders at the path '",
                                             GetVariantsPath(RootFolder::Source), "' have matching names."));
    }
    return variants;
}

StaticDataConfig::Variants StaticDataConfig::BuildVariantsDictionary(const std::string& variant) const {
    Variants variants;
    for (const std::string& path : GetAllVariantPaths()) {
        const std::vector<std::string> branch = BranchOf(path);
        if (branch.back() != variant) continue;
        std::string parent = DataVariant::Base().Name();
        // std::exchange() hands over the previous name as the parent and keeps this one for the
        // next step. The branch LiveOps, Tavorin gives LiveOps with parent Base, then Tavorin with
        // parent LiveOps. A name that matches no folder leaves the dictionary empty.
        for (const std::string& name : branch) variants.try_emplace(name, name, std::exchange(parent, name));
        break;
    }
    return variants;
}
