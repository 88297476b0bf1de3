/*
 * Builds the world that menu tests run in: a time scale manager, two sets of texts and the starter
 * menus. MenuTest loads these alone, while StartStoreMenus first waits for the content, the
 * graphic filters and the bundles, and gives up at the first wait that fails.
 */
#include "support/menu_test.h"

#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/graphics.h"
#include "engine/text/language_source.h"
#include "fx/filters/graphic_filter.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/ui.h"

namespace {

void LoadSharedMenus() {
    engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
    LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("BuiltinTexts"));
    LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
    test::LoadStarterScene("Menus");
}

} // namespace

void MenuTest::SetUp() {
    LoadSharedMenus();
    Step();
}

bool test::StartStoreMenus() {
    test::StartContent();
    if (!EngineTest::StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); })) return false;
    // The hub's state loads the store's templates.
    const auto bundles = ContentABM::Instance()->LoadBundleList({"store", "items"});
    if (!EngineTest::StepUntil([&] { return bundles->IsDone(); })) return false;
    LoadSharedMenus();
    return true;
}

// The children are pasted as text into the loader's description, so they must be written as its
// members.
void MenuTest::AddMenus(std::string_view children) {
    test::BuildObject(Concat(R"({ template: "MenuLoader", )", children, "}"));
    Step();
}

// The assertion leaves only this function. The calling test runs on after a missing target, with
// the failure recorded and nothing tapped.
void MenuTest::TapAndSettle(const Ref<engine::Component>& root, std::string_view name) {
    const auto target = FindShown(root, name);
    ASSERT_TRUE(target) << name << " is not shown";
    test::Tap(target);
    Settle();
}

Ref<engine::SceneObject> MenuTest::FindShown(const Ref<engine::Component>& root, std::string_view name) {
    return test::FindShown(root, name);
}

void MenuTest::Screenshot(std::string_view name) {
    test::SaveScreenshot(name);
}
