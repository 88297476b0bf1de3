#pragma once

#include "engine/base/math.h"
#include "fx/models/model_viewer_context.h"

/// A fixed model on a fixed stage, with nothing to do besides: the reward sequence's anvil.
class AnvilModelViewerContext : public IModelViewerContext {
public:
    AnvilModelViewerContext(std::string modelAssetName, std::string stageAssetName, Ref<engine::RawImage> image);

    std::string ModelAssetName() const override { return m_ModelAssetName; }
    std::string StageAssetName() const override { return m_StageAssetName; }
    std::string AnimationOrNodeName() const override { return m_AnimationOrNodeName; }
    bool ForceReload() const override { return m_ForceReload; }
    bool AllowRawImageControl() const override { return true; }
    /// The image's size, in whole units.
    int RenderTextureWidth() const override;
    int RenderTextureHeight() const override;
    Ref<engine::RawImage> RawImage() const override { return m_RawImage; }
    Routine OnLoadCoroutine() override;
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>&, const Ref<ModelViewerStageBehaviour>&) override {}
    void OnUnload() override {}

private:
    std::string m_ModelAssetName;
    std::string m_StageAssetName;
    std::string m_AnimationOrNodeName;
    bool m_ForceReload = false;
    Ref<engine::RawImage> m_RawImage;
};

/// The size of an image's rectangle, cut to whole units; zero without an image.
Vector2Int ImageTextureSize(const Ref<engine::RawImage>& image);
