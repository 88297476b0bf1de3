#include "meta/workshop/workshop_model_viewer_context.h"

#include "engine/anim/animator.h"
#include "fx/models/image_model_viewer_context.h"
#include "fx/models/model_viewer_behaviours.h"
#include "meta/gear/gear_data.h"
#include "meta/workshop/workshop_menu.h"

WorkshopModelViewerContext::WorkshopModelViewerContext(Ref<::GearData> gear, Ref<engine::RawImage> image,
                                                       std::string stage, const Ref<WorkshopMenu>& menu)
    : GearData(std::move(gear)), StageAssetNameValue(std::move(stage)), RawImageValue(std::move(image)), m_Menu(menu) {}

std::string WorkshopModelViewerContext::ModelAssetName() const {
    return GearData ? GearData->ModelViewerWorkshopAssetName() : std::string{};
}

int WorkshopModelViewerContext::RenderTextureWidth() const {
    return ImageTextureSize(RawImageValue).x;
}

int WorkshopModelViewerContext::RenderTextureHeight() const {
    return ImageTextureSize(RawImageValue).y;
}

Routine WorkshopModelViewerContext::OnLoadCoroutine() {
    co_return;
}

void WorkshopModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>&,
                                               const Ref<ModelViewerStageBehaviour>& stage) {
    if (m_Menu && stage) m_Menu->SetAnimator(stage->GetComponentInChildren<engine::Animator>(true));
}
