#pragma once

#include "fx/models/model_viewer_context.h"

class GearData;
class WorkshopMenu;

/// The workshop's gear on its stage. Once the stage stands, the menu learns the stage's animator, which shows how fast
/// the workshop works.
class WorkshopModelViewerContext : public IModelViewerContext {
public:
    WorkshopModelViewerContext(Ref<::GearData> gear, Ref<engine::RawImage> image, std::string stage,
                               const Ref<WorkshopMenu>& menu);

    std::string ModelAssetName() const override;
    std::string StageAssetName() const override { return StageAssetNameValue; }
    std::string AnimationOrNodeName() const override { return AnimationOrNodeNameValue; }
    bool ForceReload() const override { return true; }
    bool AllowRawImageControl() const override { return true; }
    int RenderTextureWidth() const override;
    int RenderTextureHeight() const override;
    Ref<engine::RawImage> RawImage() const override { return RawImageValue; }
    Routine OnLoadCoroutine() override;
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                       const Ref<ModelViewerStageBehaviour>& stage) override;
    void OnUnload() override {}

    Ref<::GearData> GearData;
    std::string StageAssetNameValue;
    std::string AnimationOrNodeNameValue;
    Ref<engine::RawImage> RawImageValue;

private:
    Ref<WorkshopMenu> m_Menu;
};
