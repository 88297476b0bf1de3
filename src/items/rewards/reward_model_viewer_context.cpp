/*
 * Shows a reward's model through the image viewer context and plays an act-tree node on it.
 * OnInstantiate stores the model and starts the first play; later calls of UpdateAnimation act on
 * that stored model.
 */
#include "items/rewards/reward_model_viewer_context.h"

#include "act/hosts/act_tree_behaviour.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "fx/models/model_viewer_behaviours.h"

RewardModelViewerContext::RewardModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName,
                                                   std::string stageAssetName)
    : ImageModelViewerContext(std::move(image), std::move(modelAssetName), std::move(stageAssetName), "Intro") {}

void RewardModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                             const Ref<ModelViewerStageBehaviour>&) {
    m_Model = model;
    UpdateAnimation();
}

void RewardModelViewerContext::UpdateAnimation() {
    // A call made before the model exists does nothing, and OnInstantiate calls again once there
    // is one.
    if (!m_Model) return;
    const auto host = m_Model->GetComponent<ActTreeBehaviour>();
    if (!host) {
        return engine::Log::Warning(
            Format("Couldn't find a Component to play animation or node: {0}", AnimationOrNodeName()));
    }
    const std::string node = AnimationOrNodeName();
    host->PlayNode(node.empty() ? host->StartNode() : node);
}
