#pragma once

#include "apps/content/pack/pack_context.h"
#include "data/authoring/project_assets.h"
#include "engine/base/containers.h"

namespace tables {

/// Shows the packer's sources to the import and validation attributes, for as long as it lives.
///
/// An attribute's folder is matched by its last name alone, in any case: an asset lies in "Assets/NewsPrefabs" when
/// one of the folders above it is called "NewsPrefabs".
class PackedAssets : public ProjectAssets {
public:
    explicit PackedAssets(packer::PackContext& context);
    PackedAssets(const PackedAssets&) = delete;
    PackedAssets& operator=(const PackedAssets&) = delete;
    ~PackedAssets() override;

    bool Exists(std::string_view name, const engine::Type& type, std::string_view folder) const override;
    bool IsSprite(std::string_view name) const override;
    bool HasComponent(std::string_view name, const engine::Type& component, std::string_view folder) override;
    Ref<Object> Load(std::string_view name, const engine::Type& type) override;
    Ref<Object> LoadOrCreate(std::string_view name, const engine::Type& type, std::string_view folder) override;

    /// Notes where an asset is packed, so that others can refer to it.
    void SetPath(const Ref<Object>& asset, std::string path) { m_Paths[asset] = std::move(path); }
    /// The registered fields of an asset, with its references as paths.
    engine::Json FieldsOf(const Object& asset) const;

private:
    packer::PackContext& m_Context;
    std::unordered_map<Ref<Object>, std::string> m_Paths;
    OrderedMap<std::string, Ref<Object>> m_Created;
};

} // namespace tables
