/*
 * Gives the model viewer the gear's workshop asset and passes the animator of the instantiated
 * stage to the menu.
 */
#include "meta/workshop/workshop_model_viewer_context.h"

#include "engine/anim/animator.h"
#include "fx/models/model_viewer_behaviours.h"
#include "meta/gear/gear_data.h"
#include "meta/workshop/workshop_menu.h"

// The base is built before the members, so `gear` is read for its asset name before it is moved
// away; a null gear gives an empty name.
WorkshopModelViewerContext::WorkshopModelViewerContext(Ref<::GearData> gear, Ref<engine::RawImage> image,
                                                       std::string stage, const Ref<WorkshopMenu>& menu)
    : ImageModelViewerContext(std::move(image), gear ? gear->ModelViewerWorkshopAssetName() : std::string{},
                              std::move(stage)),
      GearData(std::move(gear)),
      m_Menu(menu) {}

void WorkshopModelViewerContext::OnInstantiate(const Ref<ModelViewerModelBehaviour>&,
                                               const Ref<ModelViewerStageBehaviour>& stage) {
    if (m_Menu && stage) m_Menu->SetAnimator(stage->GetComponentInChildren<engine::Animator>(true));
}
