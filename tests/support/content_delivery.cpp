/*
 * Restarts the two bundle managers on a given location and, for a full content start, loads the
 * sprite atlases after them. Both waits step the test's own frames, and a wait that runs out
 * becomes an exception, so a caller that gets control back has loaded content.
 */
#include "support/content_delivery.h"

#include <filesystem>

#include "content/bundles/abms.h"
#include "content/bundles/content_abm.h"
#include "content/bundles/data_abm.h"
#include "content/sprites/sprite_manager.h"
#include "engine/assets/resources.h"
#include "engine/base/exception.h"
#include "support/engine_test.h"

namespace test {

void StartManagers(const std::string& location) {
    DataABM::Create();
    ContentABM::Create();
    ABMs::Reset();
    // Initialize only begins the work, which completes while StepUntil runs frames.
    DataABM::Instance()->Initialize(DataABM::ABM_NAME, location, true);
    ContentABM::Instance()->Initialize(ContentABM::ABM_NAME, location, true);
    if (!EngineTest::StepUntil(ABMs::Initialized)) throw engine::Exception("No content at " + location);
}

void StartContent() {
    // The folder is a sibling of the packaged assets: "/build/assets" gives "/build/host".
    const std::filesystem::path host =
        std::filesystem::path(engine::Resources::PackagedAssetsPath()).parent_path() / "host";
    if (!exists(host)) throw engine::Exception("Build the target `content` first: there is no " + host.string());
    StartManagers(host.string());

    const Ref<SpriteManager> sprites = SpriteManager::Instance();
    sprites->StartLoading(GameState::Login, nullptr);
    if (!EngineTest::StepUntil([&] { return sprites->IsLoadingDone(); }))
        throw engine::Exception("The atlases did not load");
}

} // namespace test
