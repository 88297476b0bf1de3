/*
 * Runs bundle requests against local test servers and checks that a download reaches the cache
 * only when it is complete and sound, and that a failed, aborted or signalled one leaves nothing
 * in the incoming folder. Each fixture test has its own temporary profile, so cache state carries
 * over only within a test. Replies are queued first, then a request is sent and pumped to its end,
 * and its result, the cache and the incoming folder are inspected. The last tests need no network
 * and check how a manifest resolves and trims its list.
 */
#include "engine/assets/bundle_request.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <gmock/gmock.h>

#include "apps/content/pack/bundle_builder.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/binary_asset.h"
#include "engine/assets/bundle_archive.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/host/host.h"
#include "engine/net/web_request.h"
#include "engine/storage/profile.h"
#include "support/hostile_host.h"
#include "support/scripted_server.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using Result = BundleRequest::Result;
using testing::ElementsAre;

const Hash128 OLD = Hash128::Compute("old");
const Hash128 NEW = Hash128::Compute("new");

// The name is the one written inside the bundle; a test may request another name to provoke a
// mismatch.
std::string BundleOf(std::string note, const std::string& name = "ui/notes") {
    return packer::BundleBuilder::OfBytes(name, "Note", std::move(note)).Pack();
}

// The text must parse as JSON, but may have any shape, so a malformed list gets as far as the code
// that reads manifests.
std::string ManifestOf(std::string_view bundles) {
    packer::BundleBuilder bundle("ui/notes");
    const Json document = Json::Object({{"type", PackedAsset::ManifestType}, {"bundles", Json::Parse(bundles)}});
    bundle.Add({"AssetBundleManifest.asset", document, {}});
    return bundle.Pack();
}

// Only for a request that has succeeded: neither the bundle nor the asset is checked before use.
std::string NoteOf(const Ref<BundleRequest>& request) {
    return std::string(request->GetAssetBundle()->LoadAsset<BinaryAsset>("Note")->Text());
}

class BundleRequestTest : public testing::Test {
protected:
    // The temporary folder is a member, so it exists before this body opens the profile in it, and
    // outlives the Close in the destructor.
    BundleRequestTest() { Profile::Open(m_Profile.Path()); }
    ~BundleRequestTest() override { Profile::Close(); }

    // One turn of the transfers. The loops around it mostly have no time limit, so a request that
    // never finishes hangs its test.
    static void Pump() {
        Transfers::WaitForActivity(std::chrono::milliseconds(50));
        Transfers::Poll();
    }

    // Returns without pumping, so that a test can look at a request midway. The address is the
    // same for any name; the server answers from its queue, not by name.
    Ref<BundleRequest> Start(Hash128 hash, const std::string& name = "ui/notes") {
        auto request = New<BundleRequest>(m_Server.Url("/notes"), name, hash);
        request->Send();
        return request;
    }

    Ref<BundleRequest> Fetch(Hash128 hash, const std::string& name = "ui/notes") {
        Ref<BundleRequest> request = Start(hash, name);
        while (!request->IsDone()) Pump();
        return request;
    }

    // Throws when the folder does not exist, so it fits only while the profile is open; tests that
    // close the profile ask whether the folder exists instead.
    static bool NothingIsIncoming() { return std::filesystem::is_empty(Profile::CacheFolder() / "incoming"); }

    TempFolder m_Profile;
    ScriptedServer m_Server;
};

TEST_F(BundleRequestTest, AVersionIsDownloadedOnce) {
    const std::string large(5 << 20, 'x');
    m_Server.Enqueue({.Body = BundleOf("first")});
    m_Server.Enqueue({.Body = BundleOf(large)});

    EXPECT_EQ(NoteOf(Fetch(OLD)), "first");
    // A second download would receive the large body queued next, so the note would come out wrong
    // as well as the request count.
    EXPECT_EQ(NoteOf(Fetch(OLD)), "first");
    EXPECT_EQ(m_Server.Requests().size(), 1u);

    // Compared inside EXPECT_TRUE so that a mismatch does not print five megabytes twice.
    EXPECT_TRUE(NoteOf(Fetch(NEW)) == large);
    EXPECT_THAT(BundleCache::GetCachedVersions("ui/notes"), ElementsAre(NEW, OLD));
    BundleCache::ClearOtherCachedVersions("ui/notes", OLD);
    EXPECT_THAT(BundleCache::GetCachedVersions("ui/notes"), ElementsAre(OLD));
    // "ui" is merely a folder on the way to "ui/notes" and must not pass for a bundle with
    // versions.
    EXPECT_TRUE(BundleCache::GetCachedVersions("ui").empty());
}

TEST_F(BundleRequestTest, ABadReplyNeitherEntersTheCacheNorCostsAGoodEntry) {
    m_Server.Enqueue({.Body = BundleOf("good")});
    Fetch(OLD);

    const std::string good = BundleOf("a payload");
    const std::string hash = NEW.ToString();
    // Each reply fails for a reason of its own. The 404 carries a sound bundle, so the status
    // alone must refuse it. "a pbyload" alters one byte and keeps the length, which works because
    // the note lies uncompressed in the bundle. "another" is sound but bears the wrong name, and
    // the last is valid JSON whose bundles are no list.
    const std::pair<ScriptedServer::Reply, Result> cases[] = {
        {{.Body = good, .Status = 404}, Result::ProtocolError},
        {{.Body = good, .Failure = ScriptedServer::Fault::Cut}, Result::ConnectionError},
        {{.Body = ""}, Result::DataError},
        {{.Body = "<html>Sign in to this network</html>"}, Result::DataError},
        {{.Body = good.substr(0, good.size() - 10)}, Result::DataError},
        {{.Body = Replace(good, "a payload", "a pbyload")}, Result::DataError},
        {{.Body = BundleOf("a payload", "another")}, Result::DataError},
        {{.Body = ManifestOf(R"({"not": "a list"})")}, Result::DataError},
    };
    for (const auto& [reply, result] : cases) {
        m_Server.Enqueue(reply);
        const Ref<BundleRequest> request = Fetch(NEW);
        EXPECT_EQ(request->GetResult(), result) << request->Error();
        EXPECT_FALSE(request->GetAssetBundle());
        EXPECT_THAT(BundleCache::GetCachedVersions("ui/notes"), ElementsAre(OLD));
        EXPECT_TRUE(NothingIsIncoming());
    }

    // The same version succeeds after eight failures, so none of them is remembered. NEW is the
    // hash of a word, not of this body: without expected contents the hash only labels the
    // version.
    m_Server.Enqueue({.Body = good});
    EXPECT_EQ(NoteOf(Fetch(NEW)), "a payload");
}

/// A bundle of raw entries, so that a document may be anything at all; with its digest.
std::pair<std::string, Hash128> RawBundle(const std::string& sceneText) {
    const std::string index = R"({"name":"hub","assets":[{"path":"MainMenu.scene","type":"Scene"}]})";
    // The digest covers the very text that is packed, so a broken scene still matches it and only
    // the check of the document is left to refuse the bundle.
    ContentDigest digest(index);
    digest.Add("MainMenu.scene.json", sceneText);
    return {BundleArchive::Pack({{"index.json", index}, {"MainMenu.scene.json", sceneText}}), digest.Finish()};
}

TEST_F(BundleRequestTest, OnlyABundleOfItsSizeDigestAndSoundDocumentsEntersTheCache) {
    const packer::BundleBuilder builder = packer::BundleBuilder::OfBytes("ui/notes", "Note", std::string(300'000, 'n'));
    const std::string good = builder.Pack();
    const Hash128 digest = builder.Hash();
    const auto fetch = [&](uint64_t size) {
        auto request = New<BundleRequest>(m_Server.Url("/notes"), "ui/notes", digest);
        request->SetExpectedContents(size, true);
        request->Send();
        while (!request->IsDone()) Pump();
        return request;
    };

    const std::string other = packer::BundleBuilder::OfBytes("ui/notes", "Note", std::string(300'000, 'o')).Pack();
    // The first three disagree with the expected size: 14 bytes too many, one too few, and a whole
    // bundle announced as one byte shorter. The last has the size it announces but other contents,
    // so only the digest can tell.
    const std::pair<std::string, uint64_t> refused[] = {
        {good + "trailing bytes", good.size()},
        {good.substr(0, good.size() - 1), good.size()},
        {good, good.size() - 1},
        {other, other.size()},
    };
    for (const auto& [body, size] : refused) {
        m_Server.Enqueue({.Body = body});
        const Ref<BundleRequest> request = fetch(size);
        EXPECT_EQ(request->GetResult(), Result::DataError) << request->Error();
        EXPECT_FALSE(BundleCache::IsVersionCached("ui/notes", digest));
        EXPECT_TRUE(NothingIsIncoming());
    }
    m_Server.Enqueue({.Body = good});
    EXPECT_EQ(fetch(good.size())->GetResult(), Result::Success);
    EXPECT_TRUE(BundleCache::IsVersionCached("ui/notes", digest));
}

TEST_F(BundleRequestTest, ABundleWhoseSceneDoesNotParseNeverEntersTheCache) {
    // Well-formed brackets, 100,000 deep: a parser that recursed without a bound could exhaust the
    // stack instead of reporting an error.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string sound = R"({"type":"Scene","root":{}})";
    // Half of the 26 characters of the sound scene ends inside the string "Scene", at "Scen.
    for (const std::string& scene :
         {std::string("{ not json"), std::string(), sound.substr(0, sound.size() / 2), deep}) {
        const auto [body, digest] = RawBundle(scene);
        m_Server.Enqueue({.Body = body});
        const auto request = New<BundleRequest>(m_Server.Url("/hub"), "hub", digest);
        request->SetExpectedContents(body.size(), true);
        request->Send();
        while (!request->IsDone()) Pump();
        EXPECT_EQ(request->GetResult(), Result::DataError) << scene.substr(0, 20);
        EXPECT_FALSE(BundleCache::IsVersionCached("hub", digest));
        EXPECT_TRUE(NothingIsIncoming());
    }
}

// The host never finishes its body, so only the request's own limit can end the pumping loop.
TEST_F(BundleRequestTest, AnEndlessBodyStopsAtTheExpectedSize) {
    const EndlessHost host;
    constexpr uint64_t expected = 1 << 20;
    const auto request = New<BundleRequest>(host.Url("/hub"), "hub", NEW);
    request->SetExpectedContents(expected, true);
    request->Send();
    while (!request->IsDone()) Pump();
    EXPECT_EQ(request->GetResult(), Result::DataError);
    EXPECT_THAT(request->Error(), testing::HasSubstr("larger than the limit"));
    // A transfer hands over what one read brought, at most 10 MiB, so the last piece may pass the limit by that much.
    EXPECT_LE(request->DownloadedBytes(), expected + (10 << 20));
    EXPECT_FALSE(BundleCache::IsVersionCached("hub", NEW));
    EXPECT_TRUE(NothingIsIncoming());
}

TEST_F(BundleRequestTest, ASignalledClientLeavesNoPartOfADownload) {
    const EndlessHost host;
    const std::filesystem::path incoming = Profile::CacheFolder() / "incoming";
    // Closed before the fork, so that the client alone has this profile open while it runs.
    Profile::Close();
    const pid_t client = fork();
    if (client == 0) {
        // Should the test process die first, the kernel kills the client too, which would
        // otherwise download forever.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        Profile::Open(m_Profile.Path());
        // Declared outside the callback so that the request stays alive while the host runs on.
        Ref<BundleRequest> request;
        const int status = Host({.Headless = true}).Run([&] {
            request = New<BundleRequest>(host.Url("/hub"), "hub", NEW);
            request->Send();
        });
        Profile::Close();
        // Leaves without running destructors or exit handlers, which belong to the parent's copy
        // of the fixture and its temporary folder.
        _exit(status);
    }
    // The error code turns a missing folder into an empty listing, since the client may not have
    // created it yet. A part counts only once it holds bytes, so that the signal strikes a
    // download under way.
    const auto hasPart = [&] {
        std::error_code absent;
        for (const auto& file : std::filesystem::directory_iterator(incoming, absent))
            if (file.path().extension() == ".part" && file.file_size(absent) > 0) return true;
        return false;
    };
    // A real process on the real clock: the test can only watch it from outside.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hasPart() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hasPart());
    kill(client, SIGTERM);
    int status = 0;
    waitpid(client, &status, 0);
    // The client must end through its own exit: left to its default action, SIGTERM would end it
    // as signalled and skip the cleanup.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_FALSE(std::filesystem::exists(incoming));
    // The fixture's destructor closes the profile, so it is opened again.
    Profile::Open(m_Profile.Path());
}

TEST_F(BundleRequestTest, ClosingTheProfileRemovesWhatWasOnItsWayIn) {
    const EndlessHost host;
    const auto request = New<BundleRequest>(host.Url("/hub"), "hub", NEW);
    request->Send();
    while (request->DownloadedBytes() < (1 << 20)) Pump();
    EXPECT_FALSE(NothingIsIncoming());
    // The path is taken while the profile is open, as is the check above that shows there is
    // something to remove.
    const std::filesystem::path incoming = Profile::CacheFolder() / "incoming";
    Profile::Close();
    EXPECT_FALSE(std::filesystem::exists(incoming));
    Profile::Open(m_Profile.Path());
}

TEST_F(BundleRequestTest, AnInterruptedDownloadLeavesNothing) {
    // Written after the profile was opened, so the final check also demands that this leftover
    // goes without another opening.
    WriteFileAtomic(Profile::CacheFolder() / "incoming/7.part", "left by a killed process");
    m_Server.Enqueue({.Body = BundleOf(std::string(100'000, 'x')), .Failure = ScriptedServer::Fault::Stall});
    const Ref<BundleRequest> request = Start(NEW);
    while (request->DownloadedBytes() == 0) Pump();
    EXPECT_FALSE(BundleCache::IsVersionCached("ui/notes", NEW));

    request->Abort();
    // Abort settles the result at once; no pumping lies between the two calls.
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_TRUE(NothingIsIncoming());
}

TEST_F(BundleRequestTest, ADamagedEntryIsEvicted) {
    // No bundle at all: the damage is noticed on opening, and the same request goes on to download
    // a new copy.
    WriteFileAtomic(BundleCache::PathOf("ui/notes", OLD), "no bundle");
    m_Server.Enqueue({.Body = BundleOf("fresh")});
    EXPECT_EQ(NoteOf(Fetch(OLD)), "fresh");

    // "rusty" is as long as "fresh", so the bundle still opens from the cache, with no reply
    // queued. The damage shows only when the note is loaded, which yields nothing and drops the
    // entry.
    WriteFileAtomic(BundleCache::PathOf("ui/notes", OLD), Replace(BundleOf("fresh"), "fresh", "rusty"));
    EXPECT_FALSE(Fetch(OLD)->GetAssetBundle()->LoadAsset<BinaryAsset>("Note"));
    EXPECT_FALSE(BundleCache::IsVersionCached("ui/notes", OLD));
}

TEST_F(BundleRequestTest, WhatStandsWhereAVersionBelongsIsSetAsideOnce) {
    const std::filesystem::path version = BundleCache::PathOf("ui/notes", OLD);
    // Two obstacles: a folder that is not empty where the version's file goes, and, below, a file
    // where the folder of versions goes.
    std::filesystem::create_directories(version / "inside");
    WriteFileAtomic(BundleCache::PathOf("other", OLD).parent_path(), "a file where a folder belongs");
    for (const char* name : {"ui/notes", "other"}) {
        m_Server.Enqueue({.Body = BundleOf("fresh", name)});
        const Ref<BundleRequest> request = Fetch(OLD, name);
        EXPECT_TRUE(request->GetAssetBundle()) << request->Error();
        EXPECT_TRUE(BundleCache::IsVersionCached(name, OLD));
    }
    // The obstacle is renamed rather than deleted, and the next check shows that its new name is
    // not listed as a version.
    EXPECT_TRUE(std::filesystem::is_directory(version.string() + ".damaged-1"));
    EXPECT_THAT(BundleCache::GetCachedVersions("ui/notes"), ElementsAre(OLD));
    EXPECT_EQ(m_Server.Requests().size(), 2u);
}

TEST_F(BundleRequestTest, ANameThatCouldLeaveItsFolderIsNeverSent) {
    // Covers an empty name, climbing and absolute paths, an empty segment, a backslash, an encoded
    // climb, query and fragment marks, and a full address.
    for (const char* name : {"", "../x", "a/../../x", "/etc/x", "a//b", "a\\b", "%2e%2e/x", "a?b", "a#b", "http://x"}) {
        EXPECT_EQ(Fetch(NEW, name)->GetResult(), Result::ConnectionError) << name;
        EXPECT_FALSE(BundleCache::IsVersionCached(name, NEW));
    }
    EXPECT_TRUE(m_Server.Requests().empty());
}

TEST_F(BundleRequestTest, ALocalFileIsUsedWhereItLies) {
    const std::string file = m_Profile / "my package/notes";
    WriteFileAtomic(file, BundleOf("shipped"));
    // The folder's name contains a space, so the path is tried plain, as a file URL with the bare
    // space, and with the space encoded.
    for (const std::string& url : {file, "file://" + file, "file://" + Replace(file, " ", "%20")}) {
        const auto request = New<BundleRequest>(url, "ui/notes", NEW);
        request->Send();
        // Read straight after Send: a local file needs no pumping.
        EXPECT_EQ(NoteOf(request), "shipped");
    }
    EXPECT_EQ(BundleCache::UsedSpace(), 0u);
}

TEST(AssetBundleManifest, DependenciesAreTransitiveAndInItsOwnOrder) {
    AssetBundleManifest manifest;
    manifest.Add("fonts", OLD, {});
    manifest.Add("kit", OLD, {"fonts"});
    manifest.Add("menus", NEW, {"kit"});
    manifest.Add("music", NEW, {});
    const Ref<AssetBundleManifest> read = AssetBundleManifest::FromJson(manifest.ToJson());

    EXPECT_THAT(read->GetAllDependencies("menus"), ElementsAre("fonts", "kit"));
    EXPECT_EQ(read->GetAssetBundleHash("menus"), NEW);
    // An unknown name gives an invalid hash, not an exception.
    EXPECT_FALSE(read->GetAssetBundleHash("unknown").IsValid());
}

/// A manifest of `count` bundles, each depending on the one before.
Json Chain(size_t count) {
    Json bundles = Json::Array();
    for (size_t i = 0; i < count; ++i) {
        const Json dependencies = i == 0 ? Json::Array() : Json::Array({Json(fmt::format("b{}", i - 1))});
        bundles.Append(
            Json::Object({{"name", fmt::format("b{}", i)}, {"hash", OLD.ToString()}, {"dependencies", dependencies}}));
    }
    return bundles;
}

TEST(AssetBundleManifest, LeavesOutWhatCannotBeUsedAndKeepsTheRest) {
    const std::string hash = OLD.ToString();
    const auto entry = [&](std::string_view name, std::string_view dependencies) {
        return Concat(R"({"name":")", name, R"(","hash":")", hash, R"(","dependencies":[)", dependencies, "]}");
    };
    // A bad name or hash costs only its own entry, but a lost bundle takes its dependents along: x
    // needs the absent y, so x falls and z with it. Likewise a and b form a cycle and c falls with
    // them, while d stays.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"[" + entry("../x", "") + "," + entry("a", "") + "]", {"a"}},
        {"[" + entry("a/b", "") + "," + entry("c%2f", "") + R"(,{"name":"h","hash":"zz","dependencies":[]}])", {"a/b"}},
        {"[" + entry("x", R"("y")") + "," + entry("z", R"("x")") + "," + entry("a", "") + "]", {"a"}},
        {"[" + entry("a", R"("b")") + "," + entry("b", R"("a")") + "," + entry("c", R"("a")") + "," + entry("d", "") +
             "]",
         {"d"}},
        {"[" + entry("self", R"("self")") + R"(,{"name":"no hash"}, 7])", {}},
    };
    for (const auto& [document, kept] : cases) {
        SCOPED_TRACE(document);
        EXPECT_EQ(AssetBundleManifest::FromJson(Json::Parse(document))->GetAllAssetBundles(), kept);
    }

    // A chain of a few hundred links is honest content; only what lies deeper than the bound is left out, by name.
    EXPECT_EQ(AssetBundleManifest::FromJson(Chain(300))->GetAllDependencies("b299").size(), 299u);
    std::vector<std::string> warnings;
    const Log::ListenerId listener = Log::AddListener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    const Ref<AssetBundleManifest> deep = AssetBundleManifest::FromJson(Chain(AssetBundleManifest::MaxBundles));
    // Removed before the assertions, since a failing ASSERT returns early and would leave a
    // listener that refers to a vector already gone.
    Log::RemoveListener(listener);
    ASSERT_THAT(warnings, testing::SizeIs(1));
    // Bundle bN has N others beneath it. With a bound of 3, b0 to b3 would stay, which is four
    // bundles, and b4 would be the one named; the rest of the chain adds no further warnings.
    EXPECT_THAT(warnings[0], testing::HasSubstr(fmt::format("\"b{}\"", AssetBundleManifest::MaxDependencyDepth + 1)));
    const std::vector<std::string> kept = deep->GetAllAssetBundles();
    ASSERT_EQ(kept.size(), size_t{AssetBundleManifest::MaxDependencyDepth} + 1);
    EXPECT_EQ(deep->GetAllDependencies(kept.back()).size(), size_t{AssetBundleManifest::MaxDependencyDepth});

    // Here the whole document is refused instead of being trimmed.
    EXPECT_THROW(AssetBundleManifest::FromJson(Chain(100000)), FormatException);
}

} // namespace
} // namespace engine
