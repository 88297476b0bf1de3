#pragma once

#include <string>

#include "content/bundles/abm_base.h"

namespace engine {
class Sprite;
}
class UntypedAssetHandle;

/// Holds one sprite of the content bundles, or the UI template that is named after it and takes its place.
class SpriteHandle : public virtual Object {
public:
    static constexpr const char* TEMPLATE_SUFFIX = "_Prefab";

    SpriteHandle(const std::string& assetName, ABMBase::DownloadPriority priority);

    bool IsDone() const;
    void Unload();
    bool TryGetSprite(Ref<engine::Sprite>& sprite) const;
    bool TryGetTemplate(Ref<engine::SceneObject>& uiTemplate) const;

private:
    Ref<Object> Loaded() const;

    Ref<UntypedAssetHandle> m_Handle;
};
