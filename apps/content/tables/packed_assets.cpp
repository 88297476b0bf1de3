/*
 * Answers the asset questions of import and validation from the packer's sources. Lookups go
 * through the context by name, then by type and folder; objects are built only when their content
 * is needed. Each loaded, created or packed object has its path noted in a map, which FieldsOf
 * uses to write references. The constructor makes the object current and the destructor clears
 * that again, so a second one should not overlap with it.
 */
#include "apps/content/tables/packed_assets.h"

#include "data/variants/static_data_config.h"
#include "engine/base/strings.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/scene_object.h"

using engine::Type;

namespace tables {
namespace {

bool LiesIn(const packer::AssetInfo& asset, std::string_view folder) {
    const std::vector<std::string> names = engine::Split(folder, '/', engine::SplitOptions::RemoveEmpty);
    // The added slashes make whole folder names match. For "Assets/NewsPrefabs" the path
    // "newsprefabs/Top.prefab" becomes "/newsprefabs/Top.prefab" and contains "/NewsPrefabs/" in
    // any case, while "NewsPrefabsOld/Top.prefab" does not. A folder without names accepts every
    // asset.
    return names.empty() || engine::ContainsIgnoreCase("/" + asset.Path, "/" + names.back() + "/");
}

bool IsOfType(const packer::AssetInfo& asset, const Type& type) {
    const Type* own = engine::TypeTable::Find(asset.TypeName, type);
    return own && own->IsA(type);
}

} // namespace

PackedAssets::PackedAssets(packer::PackContext& context) : m_Context(context) {
    SetCurrent(this);
}

PackedAssets::~PackedAssets() {
    SetCurrent(nullptr);
}

bool PackedAssets::Exists(std::string_view name, const Type& type, std::string_view folder) const {
    const packer::AssetInfo* asset = m_Context.FindAsset(name);
    return asset && IsOfType(*asset, type) && LiesIn(*asset, folder);
}

bool PackedAssets::IsSprite(std::string_view name) const {
    const packer::AssetInfo* asset = m_Context.FindAsset(name);
    return asset && asset->TypeName == "Sprite";
}

bool PackedAssets::HasComponent(std::string_view name, const Type& component, std::string_view folder) {
    // The cheap checks come first, since Inspect may have to compile the asset.
    if (!Exists(name, TypeOf<engine::SceneObject>(), folder)) return false;
    const auto root = Cast<engine::SceneObject>(m_Context.Inspect(name));
    return root && root->GetComponent(component);
}

Ref<Object> PackedAssets::Load(std::string_view name, const Type& type) {
    if (!Exists(name, type, "")) return nullptr;
    Ref<Object> asset = m_Context.Inspect(name);
    // Without this a row that holds the object could not be written: FieldsOf throws for a
    // reference without a path.
    if (asset) SetPath(asset, m_Context.FindAsset(name)->Path);
    return asset;
}

Ref<Object> PackedAssets::LoadOrCreate(std::string_view name, const Type& type, std::string_view folder) {
    if (Ref<Object> existing = Load(name, type)) return existing;
    const std::string path = Concat("tables/", folder, "/", name, ".asset");
    // This is a reference to the map's own slot, so the assignment below also records the new
    // asset. Asking again for the same folder and name gives the same object and does not add it
    // to the packer twice. The path names no variant, so all variants share it.
    Ref<Object>& asset = m_Created[path];
    if (asset) return asset;

    asset = type.Create();
    // The type must derive from engine::Asset, or there is nothing to name.
    Cast<engine::Asset>(asset)->SetName(std::string(name));
    SetPath(asset, path);
    m_Context.AddAsset({.Path = path,
                        .Bundle = StaticDataConfig::GetVariantAssetBundleName(DataVariant::Base().Name()),
                        .TypeName = type.FullName(),
                        .Fields = FieldsOf(*asset),
                        .Listed = false});
    return asset;
}

engine::Json PackedAssets::FieldsOf(const Object& asset) const {
    const auto pathOf = [this](const Ref<Object>& target) -> engine::Json {
        if (const std::string* path = FindValue(m_Paths, target)) return *path;
        throw engine::InvalidOperationException(
            Concat("A row refers to a ", target->TypeName(), " that is no asset of the project"));
    };
    return engine::ToJson(asset, {.NameReference = pathOf});
}

} // namespace tables
