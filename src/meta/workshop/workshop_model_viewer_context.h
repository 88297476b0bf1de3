#pragma once

#include "fx/models/image_model_viewer_context.h"

class GearData;
class WorkshopMenu;

/// The workshop's gear on its stage, drawn into the menu's image. It reloads at every push; once the stage stands, the
/// menu learns the stage's animator, which shows how fast the workshop works.
class WorkshopModelViewerContext : public ImageModelViewerContext {
public:
    WorkshopModelViewerContext(Ref<::GearData> gear, Ref<engine::RawImage> image, std::string stage,
                               const Ref<WorkshopMenu>& menu);

    bool ForceReload() const override { return true; }
    void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                       const Ref<ModelViewerStageBehaviour>& stage) override;

    Ref<::GearData> GearData;

private:
    Ref<WorkshopMenu> m_Menu;
};
