/*
 * Drives bundle, asset and scene loading against content that the tests publish themselves, with
 * frames advanced by hand through Step, StepUntil and Await. A request gives a handle, the handle
 * ends with or without an asset, and Unload gives its hold on the bundle back, so most checks
 * compare a handle's asset with what ABMs still reports as loaded. BundleLoadingTest publishes and
 * starts the content before each test, while the intro tests publish their own bundles and go
 * through StreamingBundlesManager. Expected failures are read with TakeErrors, which also clears
 * them for the next check.
 */
#include <algorithm>

#include "content/loaders/asset_loader.h"
#include "content/loaders/bundle_download_service.h"
#include "content/loaders/download_warning_widget.h"
#include "content/shipped/streaming_bundles_manager.h"
#include "delivery_test.h"
#include "engine/scene/scene.h"
#include "support/content.h"
#include "support/tables.h"

namespace {

using namespace engine;
using namespace testing;
using engine::Ref;

class BundleLoadingTest : public DeliveryTest {
protected:
    // Publishing comes first, so that Start finds the bundles in place. A test that needs the time
    // before initialisation begins a new start itself.
    void SetUp() override {
        Publish();
        Start();
    }
};

// Card and Blank are two holds on the cards bundle. The asset may go only when both are given
// back, and gem, which has its own handle, must outlive that.
TEST_F(BundleLoadingTest, UnloadsABundleWithItsLastReference) {
    const TemplateHandle card = Await(Request("Card"));
    const TemplateHandle blank = Await(Request("Blank"));
    const auto gem = Await(Content().LoadAssetAsyncFromCatalog<Sprite>("gem"));
    const Ref<SceneObject> asset = card->GetAsset();

    card->Unload();
    // A second Unload of the same handle must count for nothing. If it took away the hold of blank
    // as well, cards would go in the next Step and the asset would be lost too early.
    card->Unload();
    Step();
    EXPECT_FALSE(card->GetAsset());
    EXPECT_TRUE(asset);

    blank->Unload();
    // The last release merely marks the bundle for unloading. The asset is still alive here and
    // goes in the Step that follows.
    EXPECT_TRUE(asset && Content().IsUnloading());
    Step();
    // A Ref to a destroyed object tests false, so this one line checks both that the object is
    // gone and that its bundle is no longer loaded.
    EXPECT_FALSE(asset || ABMs::IsBundleLoaded("cards"));
    EXPECT_TRUE(gem->GetAsset());
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
}

TEST_F(BundleLoadingTest, UnloadingWaitsForRunningRequestsAndHoldsUpHandles) {
    Await(Request("A"));
    const TemplateHandle holder = Await(Request("Card"));
    const auto slow = Content().LoadAssetAsyncSlowFromCatalog<SceneObject>("Blank");
    // Updating the handle by hand gets its request going before the release. With both handles
    // released, cards still may not unload, because that request is running.
    slow->Update();
    slow->Unload();
    holder->Unload();
    EXPECT_THAT(Content().GetDebugString(), HasSubstr("cards can unload: False"));

    Step();
    EXPECT_FALSE(Content().IsUnloading());
    EXPECT_FALSE(slow->GetAsset());
    // The earlier unload must not spoil a later request: the same asset loads again from scratch
    // and ends with an object.
    EXPECT_TRUE(Await(Content().LoadAssetAsyncSlowFromCatalog<SceneObject>("Blank"))->GetAsset());
}

TEST_F(BundleLoadingTest, ClearKeepsOnlyWhatIsPersistent) {
    // The last argument makes this handle persistent, and it is the one thing that differs in kind
    // from the request for A below.
    const auto kept = Await(Content().LoadAssetAsyncFromCatalog<SceneObject>("Card", {}, true));
    const TemplateHandle lost = Await(Request("A"));
    ABMs::Clear();
    Step();
    // Card is all that survives the clearing, so art can still be loaded only on its account: what
    // a persistent asset depends on is kept with it.
    EXPECT_TRUE(kept->GetAsset() && ABMs::IsBundleLoaded("art"));
    EXPECT_TRUE(lost->GetAsset().IsEmpty());
    // A handle that lost its asset to Clear may still be unloaded by its owner.
    lost->Unload();
}

TEST_F(BundleLoadingTest, CompletesTwentyHandlesAFrameAndNoneThatIsReleased) {
    // With A loaded beforehand, the requests below have no download to wait for, and the limit for
    // each frame is what holds them back.
    Await(Request("A"));
    const TemplateHandle released = Request("A");
    released->Unload();
    std::vector<TemplateHandle> handles(25);
    std::ranges::generate(handles, [] { return Request("A"); });

    Step();
    // Of 25 handles 20 end in the first frame and the other 5 in the second. The released handle
    // was asked for before them, so a count of 19 here would mean that it had used up a place.
    EXPECT_EQ(std::ranges::count_if(handles, [](const auto& handle) { return handle->IsDone(); }), 20);
    Step();
    EXPECT_FALSE(ABMs::IsLoading() || released->GetAsset());
}

// Covers the ways in which a request can miss: a first name with a fallback, a name the catalog
// lacks, an asset of another type, a name its bundle lacks, and a direct load of something not
// loaded yet.
TEST_F(BundleLoadingTest, FallsBackAndReportsWhatIsMissing) {
    EXPECT_EQ(Await(Content().LoadAssetAsyncFromCatalog<SceneObject>("Card_Winter", "Card"))->GetAsset()->Name(),
              "Card");
    // Using the fallback name is normal and must leave no error behind.
    EXPECT_THAT(TakeErrors(), IsEmpty());

    // An unknown catalog name gives no handle at all, whereas the two requests below name their
    // bundle and get a handle that ends without an asset.
    EXPECT_FALSE(Request("Nothing"));
    EXPECT_FALSE(Await(Content().LoadAssetAsync<Sprite>("cards", "Card"))->GetAsset());
    EXPECT_FALSE(Await(Content().LoadAssetAsyncSlow<Sprite>("cards", "Nothing"))->GetAsset());
    EXPECT_FALSE(Content().LoadAsset<SceneObject>("A"));
    EXPECT_THAT(TakeErrors(),
                IsSupersetOf({HasSubstr("Could not find bundle name"), HasSubstr("cannot covert SceneObject to Sprite"),
                              HasSubstr("Failed to load Nothing from cards"), HasSubstr("was not loaded")}));
}

TEST_F(BundleLoadingTest, ABundleOutsideTheManifestEndsItsHandlesAndIsNeverAskedFor) {
    const size_t requests = m_Server.Requests().size();
    for (const std::string name : {"unknown", "../../escape"}) {
        // An asset, a list and a scene are asked for in turn. Each has to end, or Await would not
        // come back with success, and each reports once, which makes the three errors expected for
        // each name.
        EXPECT_FALSE(Await(Content().LoadAssetAsync<Sprite>(name, "gem"))->GetAsset());
        Await(Content().LoadBundleList({name}));
        Await(Content().LoadSceneAsync(name, "Hall", true, true));
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr("doesn't exist")).Times(3));
    }
    // The names are turned down against the manifest before anything is sent, so the server's
    // count stays where it was.
    EXPECT_EQ(m_Server.Requests().size(), requests);
    EXPECT_EQ(Content().GetAssetBundleURL("../../escape"), "");
    // The loop took its own errors, so the single one left comes from asking for the URL.
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(BundleLoadingTest, ARequestBeforeInitialisationIsReportedAndStillServed) {
    // Begins another start without waiting for it, which leaves a moment in which a request comes
    // too early. It is reported at once, yet the handle is kept and ends with its asset.
    BeginStart();
    const auto early = Content().LoadAssetAsync<SceneObject>("cards", "Card");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("but ABM is not initialized")));
    EXPECT_TRUE(Await(early)->GetAsset());
}

TEST_F(BundleLoadingTest, MakesASceneActiveOnlyWhenAsked) {
    const Ref<Scene> first = Scene::Active();
    // The two loads differ just in the last argument. Without it the objects of Hall are there, as
    // Door shows, but the scene that was active stays so.
    Await(Content().LoadSceneAsyncFromCatalog("Hall", true, false));
    EXPECT_TRUE(SceneObject::Find("Door") && Scene::Active() == first);
    Await(Content().LoadSceneAsyncFromCatalog("Hall", true, true));
    EXPECT_EQ(Scene::Active()->Name(), "Hall");
}

TEST_F(BundleLoadingTest, LoadsTheSetOfAStateAndOrdersTheLoginDownloads) {
    test::LoadTables({{"BundleDownloadData", R"(
        ID,Type,BundleName,Variable01,Variable02
        1,HotfixPriority,extra/b,5,
        2,HotfixPriority,cards,10,
        3,HotfixPriority,extra/a,5,
        4,HotfixPriority,art,-1,
        5,RequiredByState,extra/hall,None,
        6,RequiredByState,cards,Battle,Sandbox)"}});
    const auto service = Director::GetOrCreate<BundleDownloadService>();
    // The list starts with an entry so that the test notices if the service adds to it instead of
    // replacing it.
    Names names{"stale"};
    service->GetSortedHotfixPriorityBundleNames(names);
    // The -1 puts art first, then higher numbers go before lower ones: cards with 10, then the two
    // with 5 in table order, extra/b before extra/a. The bundle without a priority row,
    // extra/hall, comes last, and cards is listed once although it has two rows.
    EXPECT_THAT(names, ElementsAre("art", "cards", "extra/b", "extra/a", "extra/hall"));

    for (const GameState state : {GameState::None, GameState::Login, GameState::MainMenu, GameState::Sandbox}) {
        bool done = false;
        service->LoadBundlesForState(state, [&] { done = true; });
        // The callback must come for a state that needs nothing new as well. It writes to a local
        // of this round, so the test stops here if it has not run.
        ASSERT_TRUE(StepUntil([&] { return done; }));
        // Row 6 names Battle and Sandbox, so of these four states the last alone brings in cards.
        EXPECT_EQ(ABMs::IsBundleLoaded("cards"), state == GameState::Sandbox);
    }
    EXPECT_THAT(TakeFetched(), SizeIs(2));

    EXPECT_THAT(
        test::ValidateTables({{"BundleDownloadData",
                               "ID,Type,BundleName,Variable01,Variable02\n1,RequiredByState,art,MainMenu,Profiling"}}),
        HasSubstr("Variable02 has invalid state: Profiling"));
}

// Names Card twice and includes Nothing, which the catalog lacks, to show that such a list still
// loads the rest.
class CardLoader : public AssetLoaderDirector<SceneObject> {
    std::vector<std::string> GetAssetNames() override { return {"Card", "", "Card", "Nothing", "A"}; }
};

TEST_F(BundleLoadingTest, APreloaderHoldsItsAssetsUntilItIsDestroyed) {
    const auto loader = New<CardLoader>();
    loader->OnCreate();
    // The unknown name is reported once, at creation, and the repeated Card draws no error.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Nothing")));
    Ref<SceneObject> card;
    EXPECT_FALSE(loader->TryGet("Card", card));

    ASSERT_TRUE(StepUntil([&] { return loader->IsLoadingDone(); }));
    EXPECT_TRUE(loader->TryGet("A", card) && loader->TryGet("Card", card));
    loader->OnDestroy();
    // Every hold has to be given back here, the one for the repeated name included, or art would
    // stay loaded.
    EXPECT_FALSE(loader->TryGet("Card", card) || ABMs::IsBundleLoaded("art"));
}

TEST_F(BundleLoadingTest, WarnsOfTheDownloadOnlyOnce) {
    const auto isShown = [] {
        // Builds a new widget on each call, so a second call that finds the box hidden proves that
        // the warning is remembered outside the widget.
        const auto widget = test::BuildObject(R"({
            DownloadWarningWidget: { WarningLoc: "Size", WarningText: "Box", WarningContainer: "Box" },
            /Box: { Text: {} } })");
        Step(2);
        return widget->GetTransform()->GetChild(0)->GetSceneObject()->ActiveSelf();
    };
    EXPECT_TRUE(isShown());
    EXPECT_FALSE(isShown());
}

using StarterBundlesTest = EngineTest;

// Runs on the starter tables and content instead of published ones, so a bundle renamed or removed
// without its table row shows up here by name.
TEST_F(StarterBundlesTest, TheTableNamesOnlyBundlesThatExist) {
    test::LoadStarterTables();
    test::StartContent();
    std::vector<std::string> names;
    Director::GetOrCreate<BundleDownloadService>()->GetSortedHotfixPriorityBundleNames(names);
    // Without this check an empty list would pass, since the loop below would have nothing to
    // test.
    EXPECT_THAT(names, Not(IsEmpty()));
    for (const std::string& name : names) EXPECT_TRUE(ContentABM::Instance()->BundleExists(name)) << name;
}

class IntroBundlesTest : public DeliveryTest {
protected:
    /// Gives what the two listeners were told.
    std::vector<bool> Preload() {
        std::vector<bool> results;
        // Both listeners write to a local list, so the method waits until each has been called
        // before it returns. The finish is asked for in the same frame as the start, without
        // waiting in between.
        m_Manager->StartPreloadingStreamingAssetBundles([&](bool success) { results.push_back(success); });
        m_Manager->FinishPreloadingStreamingAssetBundles([&](bool success) { results.push_back(success); });
        EXPECT_TRUE(StepUntil([&] { return results.size() == 2; }));
        return results;
    }

    // Fetched while the fixture is being constructed, before a test publishes anything, so the
    // manager has to read the bundles when preloading and not when it is created.
    const Ref<StreamingBundlesManager> m_Manager = StreamingBundlesManager::Instance();
};

TEST_F(IntroBundlesTest, ServesAssetsAndScenesWithoutAManager) {
    Publish({{"content/cards/bundle.json", "{ intro: true }"}, {"content/extra/bundle.json", "{ intro: true }"}});
    // Starting alone is not enough: until the finish is asked for, a question about a bundle is
    // answered with false and an error. The start inside Preload then comes on top of this one and
    // must do no harm.
    m_Manager->StartPreloadingStreamingAssetBundles();
    EXPECT_FALSE(m_Manager->IsBundleLoaded("cards"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not ready")));
    EXPECT_THAT(Preload(), ElementsAre(true, true));

    const auto card =
        Await(m_Manager->LoadAssetAsync<SceneObject>(m_Manager->GetBundleNameForAsset("Card"), "Other", "Card"));
    EXPECT_TRUE(card->GetAsset());
    Await(m_Manager->LoadSceneAsync("extra", "Hall", true, true));
    EXPECT_EQ(Scene::Active()->Name(), "Hall");

    // Restarting drops what was loaded, also under a handle that a caller still holds.
    m_Manager->Restart();
    EXPECT_FALSE(card->GetAsset() || m_Manager->IsAssetLoaded("Card"));
}

TEST_F(IntroBundlesTest, LeavesOutABadBundleButFailsWithoutItsList) {
    Publish({{"content/cards/bundle.json", "{ intro: true }"}});
    const std::filesystem::path folder = m_Installed / "package/AssetBundles";
    rename(folder / "intro_bundle_manifest.json", folder / "list");
    EXPECT_THAT(Preload(), ElementsAre(false, false));
    // The second attempt fails like the first but adds no error, which leaves one for both.
    EXPECT_THAT(Preload(), ElementsAre(false, false));
    EXPECT_THAT(TakeErrors(), SizeIs(1));

    rename(folder / "list", folder / "intro_bundle_manifest.json");
    WriteFileAtomic(folder / "Android/cards", std::string_view("garbage"));
    // The failure above sticks to later attempts, so the manager is restarted before it is
    // expected to read the restored list.
    m_Manager->Restart();
    // A damaged bundle costs just itself: preloading still succeeds and art is usable, while cards
    // is reported and left out.
    EXPECT_THAT(Preload(), ElementsAre(true, true));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Couldn't load bundle with name cards")));
    EXPECT_TRUE(m_Manager->IsBundleLoaded("art") && !m_Manager->IsBundleLoaded("cards"));
}

} // namespace
