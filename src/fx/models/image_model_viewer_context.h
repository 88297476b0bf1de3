#pragma once

#include <string>

#include "engine/base/math.h"
#include "fx/models/model_viewer_context.h"

/// A model on a stage, both named by the menu that shows them, drawn into an image at the size of the image's
/// rectangle. It loads nothing of its own, does nothing with the model once placed, and never forces a reload; the
/// viewer shows the image once the texture is ready. Contexts that do more override what they do.
class ImageModelViewerContext : public IModelViewerContext {
public:
    ImageModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName, std::string stageAssetName,
                            std::string animationOrNodeName = {});

    std::string ModelAssetName() const override { return m_ModelAssetName; }
    std::string StageAssetName() const override { return m_StageAssetName; }
    std::string AnimationOrNodeName() const override { return m_AnimationOrNodeName; }
    void SetModelAssetName(std::string name) { m_ModelAssetName = std::move(name); }
    void SetStageAssetName(std::string name) { m_StageAssetName = std::move(name); }
    void SetAnimationOrNodeName(std::string name) { m_AnimationOrNodeName = std::move(name); }
    bool ForceReload() const override { return false; }
    bool AllowRawImageControl() const override { return true; }
    /// The image's size, in whole units.
    int RenderTextureWidth() const override;
    int RenderTextureHeight() const override;
    Ref<engine::RawImage> RawImage() const override { return m_RawImage; }
    Routine OnLoadCoroutine() override;
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>&, const Ref<ModelViewerStageBehaviour>&) override {}
    void OnUnload() override {}

private:
    Ref<engine::RawImage> m_RawImage;
    std::string m_ModelAssetName;
    std::string m_StageAssetName;
    std::string m_AnimationOrNodeName;
};

/// The size of an image's rectangle, cut to whole units; zero without an image.
Vector2Int ImageTextureSize(const Ref<engine::RawImage>& image);
