/*
 * Drives the content manager against the scripted host and checks what it downloads, caches and
 * reports. A test publishes a tree, starts the managers, awaits requests and then reads which
 * bundles the host was asked for. Starting again on the same folders stands for a new launch with
 * the cache of the last one. Faults are queued as single replies ahead of the host's normal
 * answers, while being offline is simulated by overriding the reachability.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "apps/content/pack/bundle_builder.h"
#include "content/bundles/abm_message.h"
#include "content/bundles/asset_bundle_catalogue.h"
#include "content/shipped/streaming_bundles_catalog.h"
#include "core/states/game_state_message.h"
#include "delivery_test.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/nrbf.h"
#include "engine/net/reachability.h"
#include "engine/scene/time.h"
#include "engine/storage/profile.h"
#include "network/internet_reachability_director.h"
#include "network/network_warning_service.h"

namespace {

using namespace engine;
using namespace testing;
using Fault = ScriptedServer::Fault;

// The manifest is cached like any bundle, under this name. TakeFetched leaves out names that begin
// with "android", so it does not show up among the fetched ones.
constexpr const char* MANIFEST = "androidcontentabm";

void SetOnline(bool online) {
    Director::Create<Core::InternetReachabilityDirector>();
    OverrideReachability(online ? NetworkReachability::LocalAreaNetwork : NetworkReachability::NotReachable);
    // Gives the director frames in which to notice the change.
    EngineTest::Step(2);
}

TEST_F(DeliveryTest, FetchesEachVersionOfABundleOnce) {
    Publish();
    Start();
    const uint64_t cardBytes = BundleBytes("cards").size() + BundleBytes("art").size();
    // Taken before anything is fetched, as the base for the subtraction after the second start.
    const uint64_t missingAtFirst = Content().GetTotalDownloadSize();
    EXPECT_THAT(TakeFetched(), IsEmpty());

    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    // Card shows the sprite "gem", which lies in "art", so one request brings two bundles.
    EXPECT_THAT(TakeFetched(), UnorderedElementsAre("cards", "art"));
    uint64_t current = 0;
    uint64_t total = 0;
    ABMs::GetBytes(current, total);
    EXPECT_EQ(current, cardBytes);
    EXPECT_EQ(total, cardBytes);

    Start();
    // Only the bytes of the two cached bundles are gone from what is still missing.
    EXPECT_EQ(Content().GetTotalDownloadSize(), missingAtFirst - cardBytes);
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    EXPECT_THAT(TakeFetched(), IsEmpty());

    Publish({{"content/cards/Blank.template", "{ /New: {} }"}});
    Start();
    EXPECT_EQ(Await(Request("Blank"))->GetAsset()->GetTransform()->ChildCount(), 1);
    // Only "cards" was changed, so "art" is still served from the cache.
    EXPECT_THAT(TakeFetched(), ElementsAre("cards"));
    // The new version has replaced the old one in the cache instead of lying next to it.
    EXPECT_THAT(BundleCache::GetCachedVersions("cards"), SizeIs(1));
    EXPECT_THAT(BundleCache::GetCachedVersions(MANIFEST), SizeIs(1));
}

TEST_F(DeliveryTest, StartsOfflineOnlyFromTheCache) {
    Publish();
    SetOnline(false);
    // Does not wait for the managers, since offline and without a cache they cannot finish.
    BeginStart();
    StepFor(5);
    EXPECT_FALSE(ABMs::Initialized());
    EXPECT_TRUE(ABMs::IsInternetRequired());
    SetOnline(true);
    ASSERT_TRUE(StepUntil(ABMs::Initialized));
    Await(Request("Card"));

    SetOnline(false);
    BeginStart();
    ASSERT_TRUE(StepUntil(ABMs::Initialized));
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    EXPECT_FALSE(ABMs::IsInternetRequired());

    // This bundle was never fetched. Its request stays open rather than failing, and the same
    // handle completes once the network is back.
    const TemplateHandle missing = Request("A");
    StepFor(10);
    EXPECT_FALSE(missing->IsDone());
    EXPECT_TRUE(ABMs::IsInternetRequired());
    SetOnline(true);
    EXPECT_TRUE(Await(missing)->GetAsset());
}

TEST_F(DeliveryTest, ALocalLocationNeedsNoNetwork) {
    Publish();
    SetOnline(false);
    // A folder on disk takes the place of the host's address.
    test::StartManagers((m_Source.Output() / "host").string());
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
}

TEST_F(DeliveryTest, ABadManifestKeepsTheOldOneAndIsAskedForAgain) {
    Publish();
    Start();
    // Three ways to be wrong: not a bundle at all, an error status, and a well-formed bundle that
    // holds something other than a manifest.
    const ScriptedServer::Reply replies[] = {
        {.Body = "garbage"},
        {.Status = 404},
        {.Body = packer::BundleBuilder::OfBytes(MANIFEST, "Other", "bytes").Pack()},
    };
    for (const ScriptedServer::Reply& reply : replies) {
        m_Server.Enqueue(reply);
        BeginStart();
        ASSERT_TRUE(StepUntil([&] { return !TakeErrors().empty(); }));
        // Offline, only the cache can supply a manifest, so a start that succeeds shows that the
        // bad reply did not replace the good one.
        SetOnline(false);
        BeginStart();
        ASSERT_TRUE(StepUntil(ABMs::Initialized));
        SetOnline(true);

        // A queued reply is used once. The next attempt gets the host's real manifest, so the
        // start succeeds after exactly one error.
        m_Server.Enqueue(reply);
        BeginStart();
        ASSERT_TRUE(StepUntil(ABMs::Initialized));
        EXPECT_THAT(TakeErrors(), SizeIs(1));
    }
}

TEST_F(DeliveryTest, RecoversFromEveryFaultOfTheHost) {
    Publish();
    Start();
    Await(Request("Card"));
    std::vector<std::string> attempts;
    int completed = 0;
    using Handler = ABMMessage::Message<AssetBundleDownload>;
    // Registered after Card is done, so that only the attempts for A are counted.
    ABMMessage::RegisterAction(ABMMessage::Type::DownloadStart,
                               Handler([&](AssetBundleDownload& download) { attempts.push_back(download.GUID()); }));
    ABMMessage::RegisterAction(ABMMessage::Type::DownloadComplete, Handler([&](AssetBundleDownload&) { ++completed; }));
    TakeWarnings();

    const std::string good = BundleBytes("extra/a");
    // Each of the four replies spoils one attempt, in this order, and the fifth gets the normal
    // answer.
    m_Server.Enqueue({.Body = good, .Failure = Fault::Cut});
    m_Server.Enqueue({.Body = "garbage"});
    m_Server.Enqueue({.Status = 404});
    m_Server.Enqueue({.Body = good, .Failure = Fault::Stall});
    EXPECT_TRUE(Await(Request("A"))->GetAsset());

    // Garbage and the 404 are errors, while the cut and the stalled transfer are only warnings.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Asset bundle is null"), HasSubstr("response code: 404")));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("download error"),
                                            AllOf(HasSubstr("Timed out"), HasSubstr("frames: 301 requests: 4"))));
    // Every attempt has its own GUID: four that failed and one that worked. The set counts an
    // attempt once, however often its start is announced.
    EXPECT_THAT(std::set(attempts.begin(), attempts.end()), SizeIs(5));
    EXPECT_EQ(completed, 1);
    EXPECT_THAT(BundleCache::GetCachedVersions("cards"), SizeIs(1));
}

TEST_F(DeliveryTest, AHostThatDripsItsBytesIsToldOfWithinHalfAMinuteWhileTheTriesGoOn) {
    Publish();
    Start();
    Await(Request("Card"));
    SetOnline(true);
    Director::Create<NetworkWarningService>();
    TakeWarnings();

    // One byte a second never stalls a frame for long, and only fails a transfer after its low-speed window.
    m_Server.Enqueue({.Body = BundleBytes("extra/a"), .Failure = Fault::Drip});
    const TemplateHandle handle = Request("A");
    // The host drips in real time, so the frames have to keep to the real clock as well.
    Time::FollowRealClock();
    const double start = Time::MeasuringSeconds();
    // Takes the warnings away as it looks, so each line is seen by one call only.
    const auto told = [&] {
        return std::ranges::any_of(TakeWarnings(),
                                   [](const std::string& line) { return line.starts_with("[NetworkWarningService]"); });
    };
    ASSERT_TRUE(StepUntil(told, 30));
    // The warning must not come early either: a short slow spell is no reason for it.
    EXPECT_GE(Time::MeasuringSeconds() - start, NetworkWarningService::SlowSecondsBeforeContentWarning);
    // The warning does not end the download; the request is still open.
    EXPECT_FALSE(handle->IsDone());
    EXPECT_TRUE(ABMs::IsDownloadingEssentialBundles());

    m_Server.Resume();
    EXPECT_TRUE(Await(handle)->GetAsset());
}

/// Undoes what it did when it goes.
class ImmutableFolder {
public:
    explicit ImmutableFolder(std::filesystem::path folder) : m_Folder(std::move(folder)) {
        create_directories(m_Folder);
        // The immutable flag stops even root from creating files in the folder, which plain
        // permissions would not. Setting it needs the matching privilege and a file system that
        // knows the flag.
        EXPECT_EQ(std::system(("chattr +i '" + m_Folder.string() + "'").c_str()), 0);
    }
    // With the flag still set, nobody could clean up the folder.
    ~ImmutableFolder() { std::system(("chattr -i '" + m_Folder.string() + "'").c_str()); }
    // A copy would clear the flag when it goes, while the original still relies on it.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

private:
    std::filesystem::path m_Folder;
};

TEST_F(DeliveryTest, ContentThatTheCacheRefusesIsKeptInMemoryAndTheReasonIsKnown) {
    Publish();
    {
        // Set before the start, so that the manifest is refused as well as the bundles.
        const ImmutableFolder refusing(Profile::CacheFolder());
        Start();
        EXPECT_TRUE(Await(Request("Card"))->GetAsset());
        EXPECT_EQ(ABMs::EssentialStoreRefusal(), WriteRefusal::NotAllowed);
    }
    EXPECT_THAT(BundleCache::GetCachedVersions(MANIFEST), IsEmpty());
    EXPECT_THAT(BundleCache::GetCachedVersions("cards"), IsEmpty());

    // A full disk: no file may grow by a byte, and the write that would fails rather than ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is zero. It applies to files and not to sockets, so the downloads
    // themselves still arrive.
    const rlimit full{0, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    Start();
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    EXPECT_EQ(ABMs::EssentialStoreRefusal(), WriteRefusal::NoRoom);
    EXPECT_THAT(BundleCache::GetCachedVersions(MANIFEST), IsEmpty());
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("cannot be stored")));
}

TEST_F(DeliveryTest, FetchesADamagedCacheEntryAgain) {
    Publish();
    Start();
    Await(Request("Card"));
    TakeFetched();
    // Overwrites the cached files in place, so that they are still listed but their content is
    // useless.
    for (const char* name : {"art", MANIFEST}) {
        WriteFileAtomic(BundleCache::PathOf(name, BundleCache::GetCachedVersions(name).at(0)), std::string_view("rot"));
    }

    SetOnline(false);
    BeginStart();
    StepFor(1);
    // The damaged manifest counts as missing, so even a client that was fully set up before needs
    // the network now.
    EXPECT_TRUE(ABMs::IsInternetRequired());
    SetOnline(true);
    ASSERT_TRUE(StepUntil(ABMs::Initialized));
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    // "cards" was left intact and is not fetched again.
    EXPECT_THAT(TakeFetched(), ElementsAre("art"));
}

TEST_F(DeliveryTest, AKilledClientLosesOnlyTheUnfinishedDownload) {
    Publish();
    // Wraps the normal host and stalls only extra/a, so the client can finish Card and then hang
    // in the middle of A.
    m_Server.SetHandler([host = m_Source.Host()](const ScriptedServer::Request& request) {
        ScriptedServer::Reply reply = host(request);
        if (request.Path.ends_with("extra/a")) reply.Failure = Fault::Stall;
        return reply;
    });
    // The child plays the client that gets killed, while the host keeps answering from the parent.
    const pid_t client = fork();
    if (client == 0) {
        Start();
        Await(Request("Card"));
        uint64_t before = 0;
        uint64_t current = 0;
        uint64_t total = 0;
        ABMs::GetBytes(before, total);
        Request("A");
        // Bytes beyond those of Card mean that A has begun to arrive, and the child kills itself
        // at that moment. If they never come it leaves through _exit, which skips the parent's
        // cleanup and fails the check on the signal.
        if (StepUntil([&] { return ABMs::GetBytes(current, total), current > before; })) raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(client, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Drops the requests that the child made, so the list at the end shows only those after the
    // restart.
    TakeFetched();

    m_Server.Resume();
    Start();
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    EXPECT_TRUE(Await(Request("A"))->GetAsset());
    EXPECT_THAT(TakeFetched(), ElementsAre("extra/a"));
}

TEST_F(DeliveryTest, ServesEssentialThenWantedThenBackgroundWork) {
    Publish();
    Start();
    // With a single slot the downloads run one after another, so the order of the requests is the
    // order of priority.
    Content().SetDownloadSlotCount(1);
    Content().AddBundleToDownloadQueue("extra/hall");
    Step(3);
    EXPECT_THAT(TakeFetched(), IsEmpty());

    ABMs::SetBackgroundDownloadMode(ABM::BackgroundDownloadMode::OnlyQueuedBundles);
    // Withdrawn at once, so it must not be fetched until the mode for all bundles picks it up as
    // the one left over.
    Request("A", ABM::DownloadPriority::NonEssential)->Unload();
    Request("B", ABM::DownloadPriority::NonEssential);
    Request("Card");
    ASSERT_TRUE(StepUntil([] { return Content().GetDownloadCount() == 1; }));
    // The last of them reaches the host when it reaches it: a busy machine may take longer than a few frames.
    Names fetched;
    ASSERT_TRUE(StepUntil([&] {
        // Each call returns only the new requests, so they are gathered over the frames.
        std::ranges::move(TakeFetched(), std::back_inserter(fetched));
        return fetched.size() >= 4;
    })) << testing::PrintToString(fetched);
    EXPECT_THAT(fetched, ElementsAre("cards", "art", "extra/b", "extra/hall"));

    ABMs::SetBackgroundDownloadMode(ABM::BackgroundDownloadMode::AllBundles);
    ASSERT_TRUE(StepUntil([] { return !ABMs::IsDownloading(); }));
    EXPECT_THAT(TakeFetched(), ElementsAre("extra/a"));
}

TEST_F(DeliveryTest, BackgroundWorkTakesOneSlotAndYieldsToEssentialWork) {
    Publish();
    Start();
    ABMs::SetBackgroundDownloadMode(ABM::BackgroundDownloadMode::AllBundles);
    // Holds A in its slot, so the slots can be looked at while it runs.
    m_Server.Enqueue({.Body = BundleBytes("extra/a"), .Failure = Fault::Stall});
    Request("A");
    Step(3);
    // Three slots are free, yet no background work starts next to an essential download.
    EXPECT_THAT(Content().GetDebugString(), HasSubstr("slots: 4\n    extra/a\n    Empty\n    Empty\n    Empty\n"));

    m_Server.Resume();
    ASSERT_TRUE(StepUntil([] { return !ABMs::IsDownloadingEssentialBundles(); }));
    // Once A is done, the background work fills only the last of the four slots.
    EXPECT_THAT(Content().GetDebugString(), HasSubstr("slots: 4\n    Empty\n    Empty\n    Empty\n    art\n"));
}

TEST_F(DeliveryTest, ShippedBundlesAreDownloadedOnlyOnceHotfixed) {
    Publish({{"content/cards/bundle.json", "{ shipped: true }"}});
    Start();
    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                            New<GameStateMessage::StateChange>(GameState::Login, GameState::None, nullptr));
    EXPECT_TRUE(Await(Request("Card"))->GetAsset());
    // "cards" is marked as shipped and brings "art" along: both come from the installed package.
    EXPECT_THAT(TakeFetched(), IsEmpty());
    // While the state is Login, a bundle that is not in the package is refused at once instead of
    // being downloaded.
    EXPECT_THAT([] { Request("A"); },
                ThrowsMessage<InvalidOperationException>(HasSubstr("restricted and bundle extra/a is not found")));

    // The installed package stays at the first version, so the host's "art" is now newer than the
    // shipped one.
    Publish({{"content/art/gem.svg", test::PlainSvg(16, 16)}});
    Start();
    EXPECT_THAT(Content().StreamingCatalog()->HotfixedBundles(), ElementsAre("art"));
    Await(Request("Card"));
    EXPECT_EQ(Content().LoadAsset<Sprite>("gem")->Size().x, 16);
    // "cards" is unchanged and still comes from the package.
    EXPECT_THAT(TakeFetched(), ElementsAre("art"));

    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                            New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
    // Leaving Login for the main menu lifts the restriction, so the request refused before now
    // succeeds.
    EXPECT_TRUE(Await(Request("A"))->GetAsset());
}

TEST_F(DeliveryTest, ThePackerHoldsShippedBundlesToTheirBudget) {
    m_Source.Write({{"content/art/bundle.json", "{ shipped: true, maxSizeMB: 0.1 }"},
                    {"content/art/Blob.bytes", std::string(100'000, 'x')}});
    EXPECT_NO_THROW(m_Source.MustBuild());
    // Equal characters would pack to almost nothing, so the budget must be held against the size
    // before compression.
    m_Source.Write({{"content/art/Blob.bytes", std::string(200'000, 'x')}});
    EXPECT_THAT([&] { m_Source.MustBuild(); }, ThrowsMessage<std::exception>(HasSubstr("maxSizeMB")));
}

using BundleRulesTest = EngineTest;

TEST_F(BundleRulesTest, ReadsTheVersionOfALocation) {
    // The first "v" part with a number counts, so "v12a/v3" gives 12. "latest", a "v" without
    // digits and a number too large for an int give 0, and a location without any version part
    // gives -1.
    const std::pair<const char*, int> cases[] = {{"h/latest/", 0}, {"h/v7", 7},           {"h/v12a/v3", 12},
                                                 {"h/version", 0}, {"h/v99999999999", 0}, {"h/7", -1},
                                                 {"", -1}};
    for (const auto& [url, version] : cases) EXPECT_EQ(AssetBundleUtil::GetBundleVersionFromURL(url), version) << url;
}

TEST_F(BundleRulesTest, RefusesTablesOfAnotherShape) {
    // A well-formed table whose values are texts, so it can be read but does not fit either type.
    const auto texts =
        NrbfValue::MakeDictionary(NrbfValue::Element::String, {{"art", NrbfValue(std::string("large"))}});
    EXPECT_FALSE(AssetBundleUtil::Deserialize<BundleSizeTable>(BinaryAsset(WriteNrbf(texts))));
    EXPECT_FALSE(AssetBundleUtil::Deserialize<Core::AssetBundleCatalogue>(BinaryAsset(WriteNrbf(texts))));
    EXPECT_FALSE(AssetBundleUtil::Deserialize<BundleSizeTable>(BinaryAsset(ToBytes("garbage"))));
    // One error for each call, in order: the texts as sizes, the texts as a catalogue, and bytes
    // that are no table at all.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception"), HasSubstr("Cannot cast"), HasSubstr("Exception")));
}

TEST(DownloadSpeedMonitorTest, KeepsEverySampleInsideTheHistogram) {
    // 64 bits wide because 3000 MiB is 3,145,728,000 bytes, more than a signed 32-bit int can
    // hold.
    constexpr uint64_t MIB = 1 << 20;
    DownloadSpeedMonitor monitor;
    monitor.Update(1.5f, 3 * MIB);
    monitor.Update(2.5f, 3000 * MIB);
    monitor.Update(3.5f, 0);
    monitor.Finish(3.9f, 2 * MIB);

    std::vector<int> expected(60);
    // The 3000 MiB sample lands in the last slot, 59, rather than past the end, and the one
    // without bytes in slot 0. The first sample, 3 MiB in 1.5 seconds, makes 2 MiB a second and
    // fits slot 2.
    expected[0] = expected[2] = expected[59] = 1;
    EXPECT_EQ(monitor.ToString(), Join(",", expected));
}

} // namespace
