/*
 * Keeps the image and names it is given, and measures the image's rectangle afresh whenever a
 * width or height is asked for, so a resized image shows in the next call.
 */
#include "fx/models/image_model_viewer_context.h"

#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

Vector2Int ImageTextureSize(const Ref<engine::RawImage>& image) {
    // Without an image both dimensions are 0, so callers must be ready for an empty size.
    if (!image) return {0, 0};
    const Vector2 size = image->GetRectTransform()->GetRect().Size();
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

ImageModelViewerContext::ImageModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName,
                                                 std::string stageAssetName, std::string animationOrNodeName)
    : m_RawImage(std::move(image)),
      m_ModelAssetName(std::move(modelAssetName)),
      m_StageAssetName(std::move(stageAssetName)),
      m_AnimationOrNodeName(std::move(animationOrNodeName)) {}

int ImageModelViewerContext::RenderTextureWidth() const {
    return ImageTextureSize(m_RawImage).x;
}

int ImageModelViewerContext::RenderTextureHeight() const {
    return ImageTextureSize(m_RawImage).y;
}

Routine ImageModelViewerContext::OnLoadCoroutine() {
    // Ends at once, as there is nothing to load here.
    co_return;
}
