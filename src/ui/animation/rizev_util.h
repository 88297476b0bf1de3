#pragma once

#include "ui/animation/rizev_controller.h"

/// How alphas and betas find each other. Only active objects are searched.
namespace RizevUtil {

/// Appends the sources from the object upwards, then from the object downwards, so its own come twice.
void FindControllerSources(const Ref<engine::SceneObject>& sceneObject,
                           std::vector<Ref<IRizevControllerSource>>& listToFill);

bool TryGetAlpha(const Ref<engine::SceneObject>& sceneObject, std::string_view alphaID,
                 Ref<RizevController>& alphaController, Ref<IRizevControllerSource>& alphaSource);

/// Replaces both lists. The controllers of the last source come first.
void GetBetas(const Ref<engine::SceneObject>& sceneObject, std::string_view alphaID,
              std::vector<Ref<IRizevControllerSource>>& betaSources,
              std::vector<Ref<RizevController>>& betaControllers);

} // namespace RizevUtil
