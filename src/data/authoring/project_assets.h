#pragma once

#include <string_view>

#include "engine/base/ref.h"

namespace engine {
class Type;
}

/// The source assets that cells may name. Only the authoring tool has any.
class ProjectAssets {
public:
    virtual ~ProjectAssets() = default;

    /// Null outside the authoring tool.
    static ProjectAssets* Current() { return s_Current; }
    static void SetCurrent(ProjectAssets* assets) { s_Current = assets; }

    /// Whether an asset of that name and type lies in `folder`; an empty folder stands for all.
    virtual bool Exists(std::string_view name, const engine::Type& type, std::string_view folder) const = 0;
    virtual bool IsSprite(std::string_view name) const = 0;
    /// Whether a template of that name lies in `folder`, with such a component on its root.
    virtual bool HasComponent(std::string_view name, const engine::Type& component, std::string_view folder) = 0;
    /// The asset of that name and type for a row to refer to, or nothing.
    virtual Ref<Object> Load(std::string_view name, const engine::Type& type) = 0;
    /// The same, but makes a default data asset in `folder` when there is none.
    virtual Ref<Object> LoadOrCreate(std::string_view name, const engine::Type& type, std::string_view folder) = 0;

private:
    static inline ProjectAssets* s_Current = nullptr;
};
