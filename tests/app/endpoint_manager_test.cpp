/*
 * Runs the endpoint manager against a scripted local server and checks when it asks, which
 * documents it accepts and what it keeps for the next launch. Replies are queued on the server and
 * simulated frames drive the requests. An accepted document is stored in the player preferences,
 * from where a relaunched manager can take it when offline. The server address and forced build
 * options must be set before the first call to Instance, which is why the fixture's constructor
 * does it.
 */
#include "app/config/endpoint_manager.h"

#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "engine/net/reachability.h"
#include "engine/reflect/serializer.h"
#include "engine/storage/settings.h"
#include "network/internet_reachability_director.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

class EndpointManagerTest : public EngineTest {
protected:
    EndpointManagerTest() {
        engine::Settings::Set("endpoints", m_Server.Url("/endpoints/"));
        QuorDebugOptions::ForceBuildEnvironment.SetString("qa");
        QuorDebugOptions::ForceBuildNumber.SetInt(1234);
        Director::Create<Core::InternetReachabilityDirector>();
    }

    // Stands in for a new start of the app: the manager is created afresh while the player
    // preferences stay.
    static Ref<EndpointManager> Relaunch() {
        Director::Destroy<EndpointManager>();
        return EndpointManager::Instance();
    }

    // Creates the manager if there is none yet. Waiting for the running try to end as well makes
    // sure that the last reply has been handled, not just requested. The count must match exactly,
    // so one request too many runs into the timeout.
    void AwaitRequests(size_t count, float seconds) {
        const auto manager = EndpointManager::Instance();
        ASSERT_TRUE(
            StepUntil([&] { return m_Server.Requests().size() == count && !manager->IsTryingTask(); }, seconds));
    }

    ScriptedServer m_Server;
};

TEST_F(EndpointManagerTest, RetriesSoonUntilItHasADocumentAndThenPollsSlowly) {
    m_Server.Enqueue({.Status = 503});
    m_Server.Enqueue({.Body = "<html>"});
    // The null text and the unknown key "x" must not make the document fail.
    m_Server.Enqueue({.Body = R"({"gameserver_tavorin": "https://g", "TOSVersion": 3, "TOSURL": null, "x": 1})"});
    const auto manager = EndpointManager::Instance();
    AwaitRequests(2, 8);
    EXPECT_TRUE(manager->IsInternetRequired());
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("code: 503")));

    AwaitRequests(3, 8);
    ASSERT_TRUE(manager->HasValidEndpoint());
    EXPECT_EQ(manager->CurrentEndpoint()->GameServerTavorin, "https://g");
    EXPECT_EQ(manager->CurrentEndpoint()->TOSAndPrivacyVersion, 3);
    // The path is made of the forced environment and build number: qa and 1234.
    EXPECT_EQ(m_Server.Requests()[0].Path, "/endpoints/qa/v1234/debug-qa-android.json");

    // With a document in hand the next request must stay away for 290 seconds and then come within
    // 15 more, unlike the retries above, which follow within 8.
    Step(290, 1);
    EXPECT_FALSE(manager->IsTryingTask());
    EXPECT_EQ(m_Server.Requests().size(), 3u);
    AwaitRequests(4, 15);
    // No reply is queued for the fourth request. Its failure logs one error and leaves the earlier
    // document in use.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(manager->HasValidEndpoint());
}

TEST_F(EndpointManagerTest, TheStoredDocumentServesOfflineForTheSameBuildOnly) {
    // An empty object is enough to count as a valid document.
    m_Server.Enqueue({.Body = "{}"});
    AwaitRequests(1, 2);
    engine::OverrideReachability(engine::NetworkReachability::NotReachable);
    Step();

    EXPECT_TRUE(Relaunch()->HasValidEndpoint());

    // Another build number makes the stored document unusable, and 0 asks for "latest" in place of
    // a numbered version. The try still counts as made, so nobody waits forever for a document
    // that cannot come offline.
    QuorDebugOptions::ForceBuildNumber.SetInt(0);
    const auto updated = Relaunch();
    Step(2);
    EXPECT_TRUE(updated->Tried());
    EXPECT_FALSE(updated->HasValidEndpoint());
    EXPECT_THAT(updated->GetEndpointURL(), testing::EndsWith("/qa/latest/debug-qa-android.json"));
}

TEST_F(EndpointManagerTest, AnOversizedDocumentIsRefusedUnparsedAndNeverStored) {
    // The text is well-formed and about 60 MiB long, so only its size can be the reason for
    // refusing it.
    const std::string huge = R"({"gameserver_tavorin": ")" + std::string(60 << 20, 'x') + "\"}";
    m_Server.Enqueue({.Body = huge});
    m_Server.Enqueue({.Body = R"({"gameserver_tavorin": "https://g"})"});
    const auto manager = EndpointManager::Instance();
    AwaitRequests(1, 8);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("larger than the limit")));
    EXPECT_FALSE(manager->HasValidEndpoint());
    EXPECT_FALSE(PlayerPrefs::HasKey("EndpointManager"));

    AwaitRequests(2, 8);
    ASSERT_TRUE(manager->HasValidEndpoint());

    // One stored by an earlier build without the limit is no better.
    PlayerPrefs::SetString("EndpointManager", huge);
    // Offline, the stored text is the only source left. It is refused by a check of its own, with
    // a different message, and its key is deleted.
    engine::OverrideReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(Relaunch()->HasValidEndpoint());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("more than the limit")));
    EXPECT_FALSE(PlayerPrefs::HasKey("EndpointManager"));
}

TEST_F(EndpointManagerTest, EachRefusedDocumentIsAFailedTryAndNoneIsStored) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const ScriptedServer::Reply refused[] = {
        {.Status = 500},
        {.Body = std::string(CachedRetryTaskDirector::MaxDocumentSize + 1, ' ') + "{}"},
        {.Body = std::string("\x1f\x8b\x08\0\0\0\0\0", 8) + "not json",
         .Headers = {{"Content-Type", "application/gzip"}}},
        {.Body = deep},
        {.Body = R"({"gameserver_tavorin": {"not": "a text"}, "UseEncryption": "maybe"})"},
        {.Body = R"({"assetBundleLocation": "file:///etc/"})"},
        {.Body = R"({"dataBundleLocation": "/home/player/"})"},
        {.Body = R"({"assetBundleLocation": "ftp://cdn/v1/"})"},
    };
    const auto manager = EndpointManager::Instance();
    for (size_t i = 0; i < std::size(refused); ++i) {
        // Queued one at a time, so each try meets exactly the reply it is checked against. The
        // errors are taken in every round for the same reason.
        m_Server.Enqueue(refused[i]);
        ASSERT_TRUE(StepUntil([&] { return manager->FailedTries() == static_cast<int>(i) + 1; }, 8)) << i;
        EXPECT_FALSE(manager->HasValidEndpoint()) << i;
        EXPECT_FALSE(PlayerPrefs::HasKey("EndpointManager")) << i;
        EXPECT_THAT(TakeErrors(), testing::Not(testing::IsEmpty())) << i;
    }
    m_Server.Enqueue({.Body = R"({"assetBundleLocation": "https://cdn/v1/", "dataBundleLocation": "http://cdn/v1/"})"});
    ASSERT_TRUE(StepUntil([&] { return manager->HasValidEndpoint(); }, 8));
    // The success neither adds to the count of failed tries nor resets it.
    EXPECT_EQ(manager->FailedTries(), static_cast<int>(std::size(refused)));
}

// A refused document can be huge, so no log line, whatever its level, may carry the whole of it.
// Here the error names 204800 bytes and shows the opening brackets.
TEST_F(EndpointManagerTest, ARefusedDocumentIsLoggedByItsSizeAndFirstBytesAlone) {
    const std::string deep = std::string(100 << 10, '[') + std::string(100 << 10, ']');
    m_Server.Enqueue({.Body = deep});
    const auto manager = EndpointManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return manager->FailedTries() == 1; }, 8));
    std::vector<std::string> lines = TakeErrors();
    EXPECT_THAT(lines, Contains(HasSubstr(Concat(deep.size(), " bytes: [[["))));
    for (const std::vector<std::string>& more : {TakeWarnings(), TakeInfos()})
        lines.insert(lines.end(), more.begin(), more.end());
    for (const std::string& line : lines) EXPECT_LT(line.size(), 1000u) << line.substr(0, 100);
}

TEST_F(EndpointManagerTest, AForcedBundleVersionReplacesOnlyTheVersion) {
    QuorDebugOptions::ForceBuildBundleVersion.SetInt(7);
    // Only a path segment of "v" and digits, or "latest", is replaced. The 12 in the host, the
    // port and "d12" stay, and so does the bare "3". The version reported is the forced one even
    // where the address has nothing to replace.
    for (const auto& [stored, used] : {std::pair{"http://cdn12:8012/v12/d12", "http://cdn12:8012/v7/d12"},
                                       {"http://cdn/v3", "http://cdn/v7"},
                                       {"http://cdn/latest/", "http://cdn/v7/"},
                                       {"http://cdn/3/", "http://cdn/3/"}}) {
        const auto endpoint = engine::FromJson<Ref<Endpoint>>(
            engine::Json::Parse(Concat(R"({"dataBundleLocation": ")", stored, "\"}")), engine::ReadOptions::Tolerant());
        EXPECT_EQ(endpoint->DataBundleLocation(), used);
        EXPECT_EQ(endpoint->GetDataBundleVersion(), 7);
    }
}

} // namespace
