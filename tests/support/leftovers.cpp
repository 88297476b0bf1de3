/*
 * Clears process-wide engine state between tests: DestroyAllObjects removes what a test built, and
 * InstalledPackage puts the package folder back.
 */
#include "support/leftovers.h"

#include "engine/assets/resources.h"
#include "engine/base/worker_queue.h"
#include "engine/scene/scene.h"

namespace test {

void DestroyAllObjects() {
    engine::WorkerQueue::WaitUntilIdle();
    engine::Scene::UnloadAll();
    // The list is copied, so that destroying roots cannot disturb the loop over it.
    const std::vector kept = engine::Scene::Persistent()->Roots();
    for (auto root = kept.rbegin(); root != kept.rend(); ++root) engine::DestroyImmediate(*root);
}

InstalledPackage::InstalledPackage(std::filesystem::path folder) : m_Before(engine::Resources::PackagedAssetsPath()) {
    engine::Resources::SetPackageFolder(std::move(folder));
}

InstalledPackage::~InstalledPackage() {
    engine::Resources::SetPackageFolder(m_Before);
}

} // namespace test
