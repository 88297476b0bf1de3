#include "fx/models/vessa_model_viewer_context.h"

#include "act/hosts/act_tree_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "fx/animation/animation_behaviour2.h"
#include "fx/models/image_model_viewer_context.h"
#include "fx/models/model_viewer_behaviours.h"
#include "run/battle_context.h"

namespace {

constexpr const char* NO_ACT_TREE = "Couldn't find a Component to play animation or node: {0}";

void AnnounceGearNotShown() {
    // TODO(meta/gear): ContentABM.LoadGearAsync of the loadout's gear into m_GearHandle, waited for in
    // OnLoadCoroutine, attached by the model's EquipGearBehaviour (EquipGearBundle), swapped by UpdateGearCoroutine
    // and unloaded by OnUnload.
    Core::DebugUtil::LogOnce("[VessaModelViewerContext] Gear cannot be loaded yet, so the hero is shown without it");
}

} // namespace

VessaModelViewerContext::VessaModelViewerContext(Ref<::Loadout> loadout, std::string stageAssetName,
                                                 Ref<engine::RawImage> image)
    : m_Loadout(std::move(loadout)), m_StageAssetName(std::move(stageAssetName)), m_RawImage(std::move(image)) {
    if (m_Loadout && !m_Loadout->Gear().empty()) AnnounceGearNotShown();
}

std::string VessaModelViewerContext::ModelAssetName() const {
    const Ref<ToonData> hero = m_Loadout ? m_Loadout->GetToonData() : nullptr;
    return hero ? hero->ModelViewerPrefab() : std::string();
}

int VessaModelViewerContext::RenderTextureWidth() const {
    return ImageTextureSize(m_RawImage).x;
}

int VessaModelViewerContext::RenderTextureHeight() const {
    return ImageTextureSize(m_RawImage).y;
}

Routine VessaModelViewerContext::OnLoadCoroutine() {
    co_return;
}

void VessaModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                            const Ref<ModelViewerStageBehaviour>& stage) {
    m_ModelView = model;
    m_StageView = stage;
    UpdateModelAnimation();
    UpdateStageAnimation();
}

void VessaModelViewerContext::OnUnload() {}

bool VessaModelViewerContext::RestartActTree(engine::SceneObject& object, const std::string& node) const {
    const Ref<ActTreeBehaviour> tree = object.GetComponent<ActTreeBehaviour>();
    if (!tree) return false;
    if (!node.empty()) tree->SetStartNodeName(node);
    tree->Reset();
    tree->SetUpdateMode(m_UpdateInRealtime ? ActSequenceController::UpdateMode::Realtime
                                           : ActSequenceController::UpdateMode::GameTime);
    object.GetOrAddComponent<AnimationBehaviour2>()->SetRealtime(m_UpdateInRealtime);
    return true;
}

void VessaModelViewerContext::UpdateModelAnimation() {
    if (!m_ModelView) return;
    if (!RestartActTree(*m_ModelView->GetSceneObject(), m_AnimationOrNodeName))
        Core::DebugUtil::Warning(Format(NO_ACT_TREE, m_AnimationOrNodeName));
    // The models have no bone dynamics to switch off while the game is paused.
}

void VessaModelViewerContext::UpdateStageAnimation() {
    if (m_StageNodeName.empty() || !m_StageView) return;
    if (!RestartActTree(*m_StageView->GetSceneObject(), m_StageNodeName))
        Core::DebugUtil::Warning(Format(NO_ACT_TREE, m_StageNodeName));
}

void VessaModelViewerContext::UpdateGear() {
    if (!m_Loadout || m_Loadout->Gear().empty()) {
        Core::DebugUtil::Warning("[VessaModelViewerContext] Loadout.Gear is null");
        return;
    }
    if (!m_ModelView) Core::DebugUtil::Warning("[VessaModelViewerContext] ModelView is null");
    AnnounceGearNotShown();
}

std::string VessaModelViewerContext::ToString() const {
    return Concat("StageAssetName: ", m_StageAssetName, "\nModelAssetName: ", ModelAssetName(),
                  "\nAnimationOrNodeName: ", m_AnimationOrNodeName, "\nStageNodeName: ", m_StageNodeName,
                  "\nForceReload: ", m_ForceReload ? "True" : "False", "\nRenderTextureWidth: ", RenderTextureWidth(),
                  "\nRenderTextureHeight: ", RenderTextureHeight());
}
