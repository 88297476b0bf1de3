#pragma once

#include <string>

#include "fx/models/model_viewer_context.h"

#include "core/tasks/task_manager.h"

class BundleGearHandle;
class Loadout;

namespace engine {
class SceneObject;
}

/// The hero in the outfit and gear of a loadout, playing an animation or act-tree node on the model and, when named,
/// another on the stage. The outfit and gear menus and the battle-complete menus show her through it.
class VessaModelViewerContext : public IModelViewerContext {
public:
    VessaModelViewerContext(Ref<::Loadout> loadout, std::string stageAssetName, Ref<engine::RawImage> image);

    /// The model-viewer template of the loadout's hero row.
    std::string ModelAssetName() const override;
    std::string StageAssetName() const override { return m_StageAssetName; }
    std::string AnimationOrNodeName() const override { return m_AnimationOrNodeName; }
    bool ForceReload() const override { return m_ForceReload; }
    bool AllowRawImageControl() const override { return m_AllowRawImageControl; }
    int RenderTextureWidth() const override;
    int RenderTextureHeight() const override;
    Ref<engine::RawImage> RawImage() const override { return m_RawImage; }
    Routine OnLoadCoroutine() override;
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                       const Ref<ModelViewerStageBehaviour>& stage) override;
    void OnUnload() override;
    std::string ToString() const override;

    /// Plays the animation or node again; call it after changing the name.
    void UpdateModelAnimation();
    void UpdateStageAnimation();
    /// Shows the loadout's present gear on the shown model.
    void UpdateGear();
    const Ref<BundleGearHandle>& GearHandle() const { return m_GearHandle; }

    void SetAnimationOrNodeName(std::string name) { m_AnimationOrNodeName = std::move(name); }
    const std::string& StageNodeName() const { return m_StageNodeName; }
    void SetStageNodeName(std::string name) { m_StageNodeName = std::move(name); }
    void SetForceReload(bool forceReload) { m_ForceReload = forceReload; }
    /// Model and stage then animate on unscaled time, as menus that pause the game need.
    void SetUpdateInRealtime(bool realtime) { m_UpdateInRealtime = realtime; }
    bool UpdateInRealtime() const { return m_UpdateInRealtime; }
    const Ref<::Loadout>& Loadout() const { return m_Loadout; }

private:
    /// Restarts the act tree of `object` from `node` (from its present start node when `node` is empty), on the
    /// context's clock. False when it has no act tree.
    bool RestartActTree(engine::SceneObject& object, const std::string& node) const;
    void LoadGear();
    Routine UpdateGearCoroutine();

    Ref<::Loadout> m_Loadout;
    std::string m_StageAssetName;
    bool m_ForceReload = false;
    std::string m_AnimationOrNodeName;
    std::string m_StageNodeName;
    Ref<engine::RawImage> m_RawImage;
    bool m_AllowRawImageControl = true;
    bool m_UpdateInRealtime = false;
    Ref<BundleGearHandle> m_GearHandle;
    Ref<BundleGearHandle> m_NewGearHandle;
    Ref<ModelViewerModelBehaviour> m_ModelView;
    Ref<ModelViewerStageBehaviour> m_StageView;
    Ref<Core::TaskManager::Task> m_UpdateGearTask;
};
