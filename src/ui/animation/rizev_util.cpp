/*
 * Searches the objects above and below a given one for controllers of a wanted mode and ID. Both
 * lookups gather their sources in the same order and filter each source through Matching. The
 * alpha lookup stops at the first hit, while the beta lookup goes through the whole list.
 */
#include "ui/animation/rizev_util.h"

#include "engine/scene/scene_object.h"

namespace RizevUtil {

namespace {

using Controllers = std::vector<Ref<RizevController>>;

/// The source's controllers of one mode and ID.
Controllers Matching(IRizevControllerSource& source, RizevControllerMode mode, std::string_view alphaID) {
    Controllers controllers;
    source.AddControllers(controllers);
    // Empty entries go too, so the callers can use what is left without a test.
    std::erase_if(controllers, [&](const auto& controller) {
        return !controller || controller->Mode() != mode || controller->AlphaID() != alphaID;
    });
    return controllers;
}

} // namespace

void FindControllerSources(const Ref<engine::SceneObject>& sceneObject,
                           std::vector<Ref<IRizevControllerSource>>& listToFill) {
    std::ranges::move(sceneObject->GetComponentsInParent<IRizevControllerSource>(), std::back_inserter(listToFill));
    std::ranges::move(sceneObject->GetComponentsInChildren<IRizevControllerSource>(), std::back_inserter(listToFill));
}

bool TryGetAlpha(const Ref<engine::SceneObject>& sceneObject, std::string_view alphaID,
                 Ref<RizevController>& alphaController, Ref<IRizevControllerSource>& alphaSource) {
    alphaController = nullptr;
    alphaSource = nullptr;
    std::vector<Ref<IRizevControllerSource>> sources;
    FindControllerSources(sceneObject, sources);
    // The order decides between several alphas: one on the object or above it wins over one below.
    for (const auto& source : sources) {
        const Controllers alphas = Matching(*source, RizevControllerMode::Alpha, alphaID);
        if (alphas.empty()) continue;
        alphaController = alphas.front();
        alphaSource = source;
        return true;
    }
    return false;
}

void GetBetas(const Ref<engine::SceneObject>& sceneObject, std::string_view alphaID,
              std::vector<Ref<IRizevControllerSource>>& betaSources, Controllers& betaControllers) {
    betaSources.clear();
    betaControllers.clear();
    if (alphaID.empty()) return;

    FindControllerSources(sceneObject, betaSources);
    // Walked from the back, so that erasing an entry does not shift those still to visit. With
    // sources A, B and C, where B has no betas, the controllers are C's and then A's, while the
    // sources end as A, C.
    for (int i = CountOf(betaSources) - 1; i >= 0; --i) {
        const Controllers betas = Matching(*betaSources[i], RizevControllerMode::Beta, alphaID);
        betaControllers.insert(betaControllers.end(), betas.begin(), betas.end());
        if (betas.empty()) betaSources.erase(betaSources.begin() + i);
    }
}

} // namespace RizevUtil
