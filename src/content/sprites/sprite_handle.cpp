/*
 * Starts loading a sprite or its UI template from the content catalogue and hands out whichever
 * arrived. The constructor chooses between them by name, and the two TryGet methods tell by type
 * which one it was.
 */
#include "content/sprites/sprite_handle.h"

#include "content/bundles/content_abm.h"
#include "engine/gfx/sprite.h"

SpriteHandle::SpriteHandle(const std::string& assetName, ABMBase::DownloadPriority priority) {
    const Ref<ABM> content = ContentABM::Instance();
    const std::string templateName = assetName + TEMPLATE_SUFFIX;
    // The template wins when the catalogue has both: for "Coin", "Coin_Prefab" is looked up first.
    if (content->CatalogHasAsset(templateName)) {
        m_Handle = content->LoadAssetAsyncFromCatalog<engine::SceneObject>(templateName, {}, false, priority);
    } else {
        m_Handle = content->LoadAssetAsyncFromCatalog<engine::Sprite>(assetName, {}, false, priority);
    }
}

bool SpriteHandle::IsDone() const {
    return m_Handle && m_Handle->IsDone();
}

void SpriteHandle::Unload() {
    if (m_Handle) m_Handle->Unload();
}

// Overwrites the output even on failure, and leaves it empty then.
bool SpriteHandle::TryGetSprite(Ref<engine::Sprite>& sprite) const {
    sprite = Cast<engine::Sprite>(Loaded());
    return !sprite.IsEmpty();
}

bool SpriteHandle::TryGetTemplate(Ref<engine::SceneObject>& uiTemplate) const {
    uiTemplate = Cast<engine::SceneObject>(Loaded());
    return !uiTemplate.IsEmpty();
}

Ref<Object> SpriteHandle::Loaded() const {
    return m_Handle ? m_Handle->GetObject() : nullptr;
}
