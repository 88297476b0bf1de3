#pragma once

#include "fx/models/model_viewer_context.h"

/// A reward's model, such as a chest, shown in a reward sequence's image; it plays its animation as a node of the
/// model's act tree.
class RewardModelViewerContext : public IModelViewerContext {
public:
    RewardModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName, std::string stageAssetName);

    std::string ModelAssetName() const override { return m_ModelAssetName; }
    std::string StageAssetName() const override { return m_StageAssetName; }
    std::string AnimationOrNodeName() const override { return m_AnimationOrNodeName; }
    void SetAnimationOrNodeName(std::string name) { m_AnimationOrNodeName = std::move(name); }
    bool ForceReload() const override { return false; }
    bool AllowRawImageControl() const override { return true; }
    int RenderTextureWidth() const override;
    int RenderTextureHeight() const override;
    Ref<engine::RawImage> RawImage() const override { return m_RawImage; }
    Routine OnLoadCoroutine() override;
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model, const Ref<ModelViewerStageBehaviour>&) override;
    void OnUnload() override {}

    /// Plays the animation on the model's act tree, from its start node when the name is empty.
    void UpdateAnimation();

private:
    std::string m_ModelAssetName;
    std::string m_StageAssetName;
    std::string m_AnimationOrNodeName = "Intro";
    Ref<engine::RawImage> m_RawImage;
    Ref<ModelViewerModelBehaviour> m_Model;
};
