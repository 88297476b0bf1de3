/*
 * Takes the render texture's size from the image's rectangle, measured again at every call, and
 * finishes the loading step without waiting for anything.
 */
#include "fx/models/anvil_model_viewer_context.h"

#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

Vector2Int ImageTextureSize(const Ref<engine::RawImage>& image) {
    if (!image) return {0, 0};
    const Vector2 size = image->GetRectTransform()->GetRect().Size();
    // The casts cut towards zero, so 512.9 by 300.2 becomes 512 by 300.
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

AnvilModelViewerContext::AnvilModelViewerContext(std::string modelAssetName, std::string stageAssetName,
                                                 Ref<engine::RawImage> image)
    : m_ModelAssetName(std::move(modelAssetName)),
      m_StageAssetName(std::move(stageAssetName)),
      m_RawImage(std::move(image)) {}

int AnvilModelViewerContext::RenderTextureWidth() const {
    return ImageTextureSize(m_RawImage).x;
}

int AnvilModelViewerContext::RenderTextureHeight() const {
    return ImageTextureSize(m_RawImage).y;
}

Routine AnvilModelViewerContext::OnLoadCoroutine() {
    // `co_return` makes this body a coroutine, which supplies the `Routine` to return.
    co_return;
}
