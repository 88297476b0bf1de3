#include "items/rewards/reward_model_viewer_context.h"

#include "act/hosts/act_tree_behaviour.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "fx/models/anvil_model_viewer_context.h"
#include "fx/models/model_viewer_behaviours.h"

RewardModelViewerContext::RewardModelViewerContext(Ref<engine::RawImage> image, std::string modelAssetName,
                                                   std::string stageAssetName)
    : m_ModelAssetName(std::move(modelAssetName)),
      m_StageAssetName(std::move(stageAssetName)),
      m_RawImage(std::move(image)) {}

int RewardModelViewerContext::RenderTextureWidth() const {
    return ImageTextureSize(m_RawImage).x;
}

int RewardModelViewerContext::RenderTextureHeight() const {
    return ImageTextureSize(m_RawImage).y;
}

Routine RewardModelViewerContext::OnLoadCoroutine() {
    co_return;
}

void RewardModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                             const Ref<ModelViewerStageBehaviour>&) {
    m_Model = model;
    UpdateAnimation();
}

void RewardModelViewerContext::UpdateAnimation() {
    if (!m_Model) return;
    const auto host = m_Model->GetComponent<ActTreeBehaviour>();
    if (!host) {
        return engine::Log::Warning(
            Format("Couldn't find a Component to play animation or node: {0}", m_AnimationOrNodeName));
    }
    host->PlayNode(m_AnimationOrNodeName.empty() ? host->StartNode() : m_AnimationOrNodeName);
}
