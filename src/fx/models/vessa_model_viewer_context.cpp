/*
 * Supplies the model viewer with a loadout's hero, and dresses and animates her once the viewer
 * hands over the model. Gear starts loading in the constructor, OnLoadCoroutine waits for it, and
 * OnInstantiate puts it on and restarts the act trees. A later UpdateGear loads a second set
 * beside the first and swaps them when it is ready. m_GearHandle is the set in use and
 * m_NewGearHandle the one still loading; OnUnload releases both.
 */
#include "fx/models/vessa_model_viewer_context.h"

#include "act/hosts/act_tree_behaviour.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "fx/animation/animation_behaviour2.h"
#include "fx/models/image_model_viewer_context.h"
#include "fx/models/model_viewer_behaviours.h"
#include "meta/gear/bundle_gear_handle.h"
#include "meta/gear/equip_gear_behaviour.h"
#include "run/battle_context.h"

namespace {

constexpr const char* NO_ACT_TREE = "Couldn't find a Component to play animation or node: {0}";

} // namespace

VessaModelViewerContext::VessaModelViewerContext(Ref<::Loadout> loadout, std::string stageAssetName,
                                                 Ref<engine::RawImage> image)
    : m_Loadout(std::move(loadout)), m_StageAssetName(std::move(stageAssetName)), m_RawImage(std::move(image)) {
    // Without a loadout or gear the handle stays null, which the later steps take as nothing to
    // wait for or equip.
    if (m_Loadout && !m_Loadout->Gear().empty()) LoadGear();
}

void VessaModelViewerContext::LoadGear() {
    m_GearHandle = ContentABM::LoadGearAsync(m_Loadout->Gear(), true);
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
    const Ref<BundleGearHandle> gear = m_GearHandle;
    while (gear && !gear->IsDone()) co_await NextFrame();
}

void VessaModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                                            const Ref<ModelViewerStageBehaviour>& stage) {
    m_ModelView = model;
    m_StageView = stage;
    if (m_GearHandle && m_ModelView) {
        m_ModelView->GetSceneObject()->GetOrAddComponent<EquipGearBehaviour>()->EquipGearBundle(*m_GearHandle, false);
    }
    UpdateModelAnimation();
    UpdateStageAnimation();
}

void VessaModelViewerContext::OnUnload() {
    if (m_GearHandle) m_GearHandle->Unload();
    if (m_NewGearHandle) m_NewGearHandle->Unload();
    // Stopped so that the coroutine can't wake later and equip gear whose handle has just been
    // unloaded.
    if (m_UpdateGearTask) m_UpdateGearTask->Stop();
}

bool VessaModelViewerContext::RestartActTree(engine::SceneObject& object, const std::string& node) const {
    const Ref<ActTreeBehaviour> tree = object.GetComponent<ActTreeBehaviour>();
    if (!tree) return false;
    // Set before Reset, so that the restart begins at this node.
    if (!node.empty()) tree->SetStartNodeName(node);
    tree->Reset();
    tree->SetUpdateMode(m_UpdateInRealtime ? ActSequenceController::UpdateMode::Realtime
                                           : ActSequenceController::UpdateMode::GameTime);
    // The animation component gets the same clock as the tree, or the two would drift apart
    // whenever game time is slowed or paused.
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
    // An empty name leaves the stage as it is, whereas the model restarts from its present start
    // node.
    if (m_StageNodeName.empty() || !m_StageView) return;
    if (!RestartActTree(*m_StageView->GetSceneObject(), m_StageNodeName))
        Core::DebugUtil::Warning(Format(NO_ACT_TREE, m_StageNodeName));
}

void VessaModelViewerContext::UpdateGear() {
    if (!m_Loadout || m_Loadout->Gear().empty()) {
        Core::DebugUtil::Warning("[VessaModelViewerContext] Loadout.Gear is null");
        return;
    }
    if (!m_ModelView) {
        Core::DebugUtil::Warning("[VessaModelViewerContext] ModelView is null");
        // There is no model to dress yet, so the first load is replaced outright; OnInstantiate
        // equips whatever m_GearHandle then holds.
        if (m_GearHandle) m_GearHandle->Unload();
        LoadGear();
        return;
    }
    // Only one swap may be pending. If A is worn and B is loading when C is asked for, B is
    // unloaded and its task stopped, and A stays on until C has loaded.
    if (m_NewGearHandle) {
        m_NewGearHandle->Unload();
        m_NewGearHandle = nullptr;
        if (m_UpdateGearTask) m_UpdateGearTask->Stop();
    }
    Core::DebugUtil::Warning("[VessaModelViewerContext] Start UpdateGearCoroutine");
    m_UpdateGearTask = Core::TaskManager::Instance()->CreateTask(UpdateGearCoroutine());
    m_UpdateGearTask->Start();
}

Routine VessaModelViewerContext::UpdateGearCoroutine() {
    // Keeps the context alive while the coroutine is suspended, as its members are used after each
    // wait.
    const Ref<VessaModelViewerContext> self(this);
    const Ref<BundleGearHandle> next = ContentABM::LoadGearAsync(m_Loadout->Gear(), true);
    // Stored before the wait so that UpdateGear and OnUnload can cancel this load.
    m_NewGearHandle = next;
    while (!next->IsDone()) co_await NextFrame();
    // The model may have gone during the load. The new handle then stays in m_NewGearHandle, where
    // OnUnload finds it.
    if (!m_ModelView) co_return;
    const Ref<EquipGearBehaviour> equip = m_ModelView->GetSceneObject()->GetOrAddComponent<EquipGearBehaviour>();
    if (m_GearHandle) {
        // The old gear comes off before its handle is unloaded, and the new gear goes on only
        // after that, so the two sets are never worn together.
        equip->UnequipGearBundle(*m_GearHandle);
        m_GearHandle->Unload();
    }
    m_GearHandle = next;
    m_NewGearHandle = nullptr;
    equip->EquipGearBundle(*m_GearHandle, true);
    // Restarts the tree after the change of gear, in the same order as OnInstantiate.
    UpdateModelAnimation();
}

std::string VessaModelViewerContext::ToString() const {
    return Concat("StageAssetName: ", m_StageAssetName, "\nModelAssetName: ", ModelAssetName(),
                  "\nAnimationOrNodeName: ", m_AnimationOrNodeName, "\nStageNodeName: ", m_StageNodeName,
                  "\nForceReload: ", m_ForceReload ? "True" : "False", "\nRenderTextureWidth: ", RenderTextureWidth(),
                  "\nRenderTextureHeight: ", RenderTextureHeight());
}
