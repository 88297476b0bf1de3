#pragma once

#include "fx/models/image_model_viewer_context.h"

/// A reward's model, such as a chest, shown in a reward sequence's image; it plays its animation as a node of the
/// model's act tree.
class RewardModelViewerContext : public ImageModelViewerContext {
public:
    RewardModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName, std::string stageAssetName);

    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model, const Ref<ModelViewerStageBehaviour>&) override;

    /// Plays the animation on the model's act tree, from its start node when the name is empty.
    void UpdateAnimation();

private:
    Ref<ModelViewerModelBehaviour> m_Model;
};
