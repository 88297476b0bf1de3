/*
 * Runs a server process on a temporary content folder and checks its answers as a client gets
 * them. The fixture writes small tables, starts the backend on them and ties a client to it; a
 * test then calls Create before it sends commands that need a session. Operator settings go in
 * through Control, and results come back as error codes, items or files in the data folder.
 * Expected numbers such as 5 Coin or the limit of 99 follow from the fixture's tables, so a change
 * there moves them.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/net/http_date.h"
#include "engine/storage/crypto.h"
#include "engine/storage/settings.h"
#include "network/rpc/cipher.h"
#include "support/local_backend.h"
#include "support/scripted_server.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using testing::EndsWith;

Json operator""_json(const char* text, size_t size) {
    return Json::Parse({text, size});
}

// A reply without "error" counts as 0. In these tests 1 is a request that cannot be read, 2 a
// command unknown where it was sent, 3 a session or number that no longer fits, 4 a wrong
// password, 5 refused content and 100 a conflict between devices.
int64_t CodeOf(const Json& reply) {
    return reply.Find("error") ? reply.At("error_code").AsInt64() : 0;
}

BackendClient::Command Claim(int64_t count) {
    return {"item.add_tokens", Json::Object({{"tokens", Json::Object({{"Token", count}})}})};
}

/// The token with its named user changed, and its signature kept.
std::string Renamed(std::string_view token, std::string_view from, std::string_view to) {
    // A token is a Base64 body, a dot and a signature. Only the body is rewritten; the second
    // substr starts at the dot, so the old signature follows unchanged.
    const size_t dot = token.find('.');
    const std::string body = engine::Replace(engine::AsText(engine::FromBase64(token.substr(0, dot))), from, to);
    return Concat(engine::ToBase64(engine::AsBytes(body)), token.substr(dot));
}

int PortOf(std::string_view url) {
    // The scheme has a colon too, so the last one is sought. The URL must end with the port.
    return engine::Parse<int32_t>(url.substr(url.rfind(':') + 1));
}

// GoogleTest builds a new fixture for each test, so no account or file carries over. The client
// starts without an account.
class BackendTest : public testing::Test {
protected:
    // Runs while m_Backend is being initialised, so of the members it may use only m_Content,
    // which is declared earlier.
    const fs::path& WriteContent() {
        const auto write = [this](const char* path, std::string_view text) {
            fs::create_directories((m_Content / path).parent_path());
            std::ofstream(m_Content / path) << text;
        };
        write("host/Android/AndroidDataABM/AndroidDataABM", "manifest");
        write("host/Android/AndroidDataABM/data2/base", "bundle");
        write("server/Variants/Tavorin/GlobalTunableData.json", R"([{"ID": "ItemMaxLimit", "IntValue": 99}])");
        // Only the newest version's rows are granted, and rows for one item add up: a new account
        // gets 2 + 3 = 5 Coin and no Old.
        write("server/Variants/Tavorin/AccountInitInventoryData.json", R"([
            {"VersionNum": 1, "KeyID": "Old", "Quantity": 1},
            {"VersionNum": 2, "KeyID": "Coin", "Quantity": 2},
            {"VersionNum": 2, "KeyID": "Coin", "Quantity": 3}])");
        write("server/Variants/Tavorin/AccountPropertyData.json", R"([
            {"ID": "Kills", "IsEnabled": true, "BaselineValue": 1, "MaxValue": 10},
            {"ID": "Hits", "IsEnabled": true, "BaselineValue": 1, "MaxValue": 10},
            {"ID": "Off", "IsEnabled": false, "BaselineValue": 1, "MaxValue": 10}])");
        // The path test asks for this file, so it must exist: a 404 there then means refusal, not
        // absence.
        write("server/Base/GlobalTunableData.json", "[]");
        for (const char* variant : {"server/Base/", "server/Variants/Tavorin/"}) {
            write((std::string(variant) + "TokenCatalogData.json").c_str(),
                  R"([{"ID": "Token", "Type": "AccountTokenData"}, {"ID": "FtTk_Shop", "Type": "FeatureTokenData"}])");
        }
        return m_Content.Path();
    }

    Json Endpoint() const { return Json::Parse(m_Player.Get("/endpoints/local/v1/debug-local-android.json").Body); }

    int64_t Tokens() {
        const Json items = m_Player.Items();
        return items.Find("Token") ? items.At("Token").AsInt64() : 0;
    }

    /// The sign-in "ada" of the service, for the player's account, with its password.
    Json Social(std::string_view command, const BackendClient& player) const {
        // A refused command has no payload to read, so tests that expect an error call SocialReply
        // instead.
        return SocialReply(command, player, "ada", player.UserID).At("payload");
    }
    /// With the proof of the sign-in, which its holder gets from the identity service.
    Json SocialReply(std::string_view command, const BackendClient& player, std::string_view signIn,
                     std::string_view userID) const {
        return SocialReply(command, player, signIn, userID, Proof(signIn));
    }
    static Json SocialReply(std::string_view command, const BackendClient& player, std::string_view signIn,
                            std::string_view userID, std::string_view token) {
        // The password is the player's own even when userID names another account, and the token
        // goes out as given, which lets tests send mismatched pairs.
        return player.SendPlain(command, Json::Object({{"platform_user_id", std::string(signIn)},
                                                       {"platform", "QX"},
                                                       {"user_id", std::string(userID)},
                                                       {"password", player.Password},
                                                       {"platform_token", std::string(token)}}));
    }
    /// The token of a sign-in of the user's own.
    std::string Proof(std::string_view signIn) const {
        // The secret follows from the name, so repeated calls sign in as the same user: "ada" goes
        // with "secret of ada".
        return m_Player.SignInIdentity("QX", signIn, Concat("secret of ", signIn));
    }

    // The order of these members matters: C++ initialises them as declared, so the folder exists
    // before WriteContent fills it and the server before the client. They are destroyed in
    // reverse.
    TempFolder m_Content;
    LocalBackend m_Backend{WriteContent()};
    BackendClient m_Player{m_Backend};
};

TEST_F(BackendTest, ServesTheEndpointDocumentAndOnlyTheHostsFiles) {
    const Json endpoint = Endpoint();
    EXPECT_EQ(endpoint.At("gameserver_tavorin").AsString(), m_Backend.GameUrl());
    EXPECT_TRUE(endpoint.At("UseEncryption").AsBool());
    EXPECT_EQ(endpoint.At("dataBundleLocation").AsString(), m_Backend.Url("/content/v1/"));

    const auto bundle = m_Player.Get("/content/v1/Android/AndroidDataABM/data2/base");
    EXPECT_EQ(bundle.Body, "bundle");
    EXPECT_TRUE(engine::ParseHttpDate(bundle.Date));

    const std::string database = (m_Backend.DataFolder() / "server.db").string();
    // A folder, two ways upward, a file by its full path and two bare prefixes. std::filesystem
    // drops the left side when an absolute path is appended, so a plain join would reach the
    // database.
    for (const std::string& path : std::vector<std::string>{
             "/content/v1/Android", "/content/v1/../server/Base/GlobalTunableData.json",
             "/content/v1/%2e%2e/server/Base/GlobalTunableData.json", "/content/v1/" + database, "/content/v1", "/"}) {
        EXPECT_EQ(m_Player.Get(path).Status, 404) << path;
    }
}

TEST_F(BackendTest, ChangedContentMovesTheLocationAndIsPlayedBy) {
    // The files change while the server runs. The next endpoint document must already say v2, and
    // the starting 5 Coin are cut to the new limit of 4.
    std::ofstream(m_Content / "host/Android/AndroidDataABM/AndroidDataABM") << "another manifest";
    std::ofstream(m_Content / "server/Variants/Tavorin/GlobalTunableData.json")
        << R"([{"ID":"ItemMaxLimit","IntValue":4}])";
    EXPECT_THAT(Endpoint().At("assetBundleLocation").AsString(), EndsWith("/v2/"));
    EXPECT_EQ(m_Player.Create().At("payload").At("user").At("items").At("Coin"), Json(4));

    // The version must be remembered on disk: a restart may neither fall back to v1 nor count the
    // same content as new.
    m_Backend.Stop();
    m_Backend.Start();
    EXPECT_THAT(Endpoint().At("assetBundleLocation").AsString(), EndsWith("/v2/"));

    m_Backend.Control(R"({"content": "missing"})");
    EXPECT_THAT(Endpoint().At("assetBundleLocation").AsString(), EndsWith("/v2/"));
    EXPECT_EQ(m_Player.Get("/content/v2/Android/AndroidDataABM/data2/base").Body, "bundle");
}

TEST_F(BackendTest, FollowsTheOperatorAndKeepsTheLastGoodControls) {
    m_Player.Create();
    m_Backend.Control(R"({"maintenance": true, "versionExpired": true, "contentVersion": 7, "banned": true})");
    EXPECT_THAT(Endpoint().At("dataBundleLocation").AsString(), EndsWith("/v7/"));
    EXPECT_TRUE(m_Player.Items().Find("Key_AccountBanned"));

    // The misspelt key spoils the whole text, so the settings from the call before stay in force,
    // versionExpired included.
    m_Backend.Control(R"({"maintenence": false})");
    EXPECT_TRUE(Endpoint().At("MaintenanceMode").AsBool());
    EXPECT_TRUE(Endpoint().At("VersionExpired").AsBool());

    // A valid text replaces the earlier one entirely, so maintenance, not mentioned here, goes
    // back to false. "conflicts": 1 fails one request with 100 and lets the later one pass; a
    // banned list covers only those it names.
    m_Backend.Control(R"({"conflicts": 1, "banned": ["someone else"]})");
    EXPECT_FALSE(Endpoint().At("MaintenanceMode").AsBool());
    EXPECT_EQ(CodeOf(m_Player.Send("user.get_properties")), 100);
    EXPECT_FALSE(m_Player.Items().Find("Key_AccountBanned"));
    EXPECT_EQ(CodeOf(m_Player.Send("user.get_properties")), 0);
}

TEST_F(BackendTest, CreatesAnAccountThatOnlyItsPasswordOpens) {
    const Json created = m_Player.Create().At("payload");
    EXPECT_TRUE(created.At("new_account").AsBool());
    EXPECT_EQ(created.At("abtest").At("variant"), Json("Tavorin"));
    EXPECT_EQ(created.At("user").At("items"), R"({"Coin": 5})"_json);
    EXPECT_EQ(m_Player.Login().At("payload").At("user"), created.At("user"));

    // A tutorial token sends a new player to the hub instead of the first battle.
    m_Backend.Control(R"({"newAccountItems": {"Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1}})");
    BackendClient guided(m_Backend);
    EXPECT_EQ(guided.Create().At("payload").At("user").At("items"),
              R"({"Coin": 5, "Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1})"_json);

    BackendClient other(m_Backend);
    other.Create();
    other.UserID = m_Player.UserID;
    EXPECT_EQ(CodeOf(other.Login()), 4);

    // The session is used once before the data files are searched, so what the server stores for a
    // batch is searched too.
    m_Player.SendBatch({Claim(1)});
    for (const fs::path& file : fs::directory_iterator(m_Backend.DataFolder())) {
        for (const std::string& secret : {m_Player.Password, m_Player.SessionID, m_Player.SessionKey})
            EXPECT_FALSE(engine::Contains(engine::ReadTextFile(file), secret)) << file;
    }
}

TEST_F(BackendTest, AClaimAppliesTokensOnlyAndLeavesTheRestOfItsBatchStanding) {
    m_Player.Create();
    // A currency in a token claim is skipped and logged, but the reply is still 0. That differs
    // from an unknown command or a bad count, which refuses the whole batch.
    const BackendClient::Command mixed{"item.add_tokens",
                                       Json::Object({{"tokens", Json::Object({{"FtTk_Shop", 1}, {"Cur_Hard", 500}})}})};
    EXPECT_EQ(CodeOf(m_Player.SendBatch({mixed, Claim(2)})), 0);
    const Json items = m_Player.Items();
    EXPECT_EQ(items.At("FtTk_Shop"), Json(1));
    EXPECT_EQ(items.At("Token"), Json(2));
    EXPECT_EQ(items.Find("Cur_Hard"), nullptr);
    EXPECT_TRUE(engine::Contains(engine::ReadTextFile(m_Backend.DataFolder() / "server.log"),
                                 "item.add_tokens leaves out 'Cur_Hard', which is no token"));
}

TEST_F(BackendTest, AppliesABatchWholeOrNotAtAll) {
    m_Player.Create();
    // Claim(1) comes first so that a half-applied batch would leave a token behind. The later
    // count of 2 + 3 = 5 shows that none did.
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1), {"no.such", Json::Object()}})), 2);
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1), {"user.get_properties", Json::Object()}})), 2);
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1), Claim(-1)})), 5);
    // The shift must be 64 bits wide, as shifting a 32-bit int by 32 is undefined.
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1), Claim(int64_t{1} << 32)})), 1);
    EXPECT_EQ(CodeOf(m_Player.SendBatch({})), 1);

    BackendClient::Command late = Claim(2);
    // Only the first command carries the time, yet the reply reports it for the batch. The next
    // reply has none, and the client must then keep its 500.
    late.Payload.Set("payload_ts", 500);
    EXPECT_EQ(m_Player.SendBatch({late, Claim(3)}).At("last_payload_ts"), Json(500));
    EXPECT_FALSE(m_Player.Send("user.get_properties").Find("last_payload_ts"));
    EXPECT_EQ(Tokens(), 5);
    EXPECT_EQ(m_Player.LastPayloadTimestamp, 500);

    m_Player.SendBatch({Claim(INT32_MAX)});
    EXPECT_EQ(Tokens(), 99);
}

TEST_F(BackendTest, AnswersARepeatWithItsFirstReplyEvenAfterACrash) {
    m_Player.Create();
    // Copies made before the send hold the same session and next number: repeat resends the same
    // batch, while impostor sends different content under a used number.
    BackendClient repeat = m_Player;
    BackendClient impostor = m_Player;
    const Json first = m_Player.SendBatch({Claim(1)});
    // SIGKILL leaves no chance to save on the way out, so the batch and its reply must already be
    // stored when the reply is sent.
    m_Backend.Stop(SIGKILL);
    m_Backend.Start();

    EXPECT_EQ(repeat.SendBatch({Claim(1)}), first);
    EXPECT_EQ(CodeOf(impostor.SendBatch({Claim(2)})), 3);
    // Skipping a number is refused like reusing one. The final count of 1 shows that the repeat
    // was answered but not applied again.
    m_Player.NextNumber += 1;
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(2)})), 3);
    EXPECT_EQ(Tokens(), 1);
}

TEST_F(BackendTest, ASecondDeviceMakesAConflictOnceItPlays) {
    m_Player.Create();
    BackendClient second = m_Player;
    second.Login();
    // A login alone takes nothing from the first device. This batch makes it the last to play, so
    // the second, which logged in earlier, gets the conflict.
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1)})), 0);
    EXPECT_EQ(CodeOf(second.SendBatch({Claim(1)})), 100);

    second.Login();
    // Even a command that only reads counts as playing, and puts m_Player in conflict.
    EXPECT_EQ(CodeOf(second.Send("user.get_properties")), 0);
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1)})), 100);
    EXPECT_EQ(Tokens(), 1);
}

TEST_F(BackendTest, ASessionThatItHasForgottenIsToldToLogInAgain) {
    m_Player.Create();
    BackendClient second = m_Player;
    // Sixteen later logins push out the session from Create. The answer is then 3, not the 100 of
    // a conflict.
    for (int i = 0; i < 16; ++i) second.Login();
    EXPECT_EQ(CodeOf(m_Player.Send("user.get_properties")), 3);
}

TEST_F(BackendTest, RefusesWhatItCannotRead) {
    // With this key the texts decrypt properly and fail only as commands. The bodies in the second
    // loop are not encrypted, so even the well-formed command there is refused.
    const std::string key = engine::Settings::GetString("preSessionKey");
    for (const char* text : {"", "[]", "{", R"({"cmd": 1})", R"({"cmd": "user.login", "payload": {"user_id": 7}})"})
        EXPECT_EQ(CodeOf(m_Player.Post(RPC::Cipher::Encrypt(text, key), "")), 1) << text;
    for (const char* body : {"", "not base64!", "AAAA", R"({"cmd": "user.create2", "payload": {}})"})
        EXPECT_EQ(CodeOf(m_Player.Post(body, "")), 1) << body;
    EXPECT_EQ(CodeOf(m_Player.SendPlain("user.get_properties", Json::Object())), 2);
    EXPECT_EQ(CodeOf(m_Player.Create()), 0);
    EXPECT_EQ(CodeOf(m_Player.Send("no.such")), 2);
}

TEST_F(BackendTest, SumsPropertiesAndBoundsThem) {
    m_Player.Create();
    // Twice 7.5 gives a raw sum of 15, which is kept whole, while the reported value stops at 10.
    // Off and Unknown are ignored without an error.
    for (int run = 0; run < 2; ++run)
        m_Player.Send("user.update_properties", R"({"properties": {"Kills": 7.5, "Off": 1, "Unknown": 1}})"_json);
    // Hits is valid and comes first, yet the bad Kills refuses the whole update: Hits stays at raw
    // 0 and reports its baseline of 1.
    EXPECT_EQ(CodeOf(m_Player.Send("user.update_properties", R"({"properties": {"Hits": 1, "Kills": "NaN"}})"_json)),
              5);
    EXPECT_EQ(m_Player.Send("user.get_properties").At("payload"),
              R"({"properties": {"Kills": 10, "Hits": 1}, "raw_properties": {"Kills": 15, "Hits": 0}})"_json);
}

TEST_F(BackendTest, LinksASignInToOneAccountAtATime) {
    BackendClient other(m_Backend);
    m_Player.Create();
    other.Create();
    const auto isLinked = [&](const BackendClient& player) {
        return Social("social.has_link", player).At("links").At("QX").At("islinked").AsBool();
    };
    EXPECT_EQ(Social("social.get", other).At("user_id"), Json(""));
    EXPECT_TRUE(Social("social.try_link", m_Player).At("isSuccess").AsBool());
    EXPECT_TRUE(Social("social.try_link", m_Player).At("isSuccess").AsBool());
    EXPECT_EQ(Social("social.try_link", other).At("conflicted_acct_info").At("user_id"), Json(m_Player.UserID));
    EXPECT_FALSE(isLinked(other));

    // A device without an account gets ID and password through the sign-in, and the first device's
    // password must go on working beside it.
    BackendClient newDevice(m_Backend);
    const Json found = Social("social.get", newDevice);
    newDevice.UserID = found.At("user_id").AsString();
    newDevice.Password = found.At("password").AsString();
    EXPECT_EQ(CodeOf(newDevice.Login()), 0);
    EXPECT_EQ(CodeOf(m_Player.Login()), 0);

    // Unlike try_link, this takes the sign-in over from the account that held it.
    Social("social.set", other);
    EXPECT_TRUE(isLinked(other));
    EXPECT_FALSE(isLinked(m_Player));
}

// A player who knows another's account ID, and links a sign-in of their own to it, gets nothing: binding a sign-in,
// and reading an account's links, take the account's password.
TEST_F(BackendTest, ASignInIsBoundOnlyToAnAccountWhosePasswordTheCallerHolds) {
    BackendClient victim(m_Backend);
    victim.Create();
    m_Player.Create();
    for (const char* command : {"social.set", "social.try_link", "social.has_link"}) {
        // The proof is valid, but the password belongs to m_Player and the ID to the other
        // account, so the password check must answer with 4.
        const Json reply = SocialReply(command, m_Player, "mallory", victim.UserID);
        EXPECT_EQ(CodeOf(reply), 4) << command;
        EXPECT_FALSE(engine::Contains(reply.Dump(), victim.UserID)) << command << " names the account";
    }
    const Json found = SocialReply("social.get", m_Player, "mallory", "").At("payload");
    EXPECT_EQ(found, Json::Parse(R"({"user_id":"","password":""})")) << "the sign-in has no account";
    EXPECT_FALSE(Social("social.has_link", victim).At("links").At("QX").At("islinked").AsBool());

    // The honest form: a sign-in of one's own, for one's own account.
    EXPECT_TRUE(
        SocialReply("social.try_link", m_Player, "mallory", m_Player.UserID).At("payload").At("isSuccess").AsBool());
    BackendClient newDevice(m_Backend);
    EXPECT_EQ(SocialReply("social.get", newDevice, "mallory", "").At("payload").At("user_id"), Json(m_Player.UserID));
}

// An account that linked its own sign-in is not handed to whoever names that sign-in: the account goes only against
// a token of the identity service for that very sign-in, which only a device that signs in as its user gets.
TEST_F(BackendTest, ASignInHandsOverItsAccountOnlyAgainstItsProof) {
    BackendClient victim(m_Backend);
    victim.Create();
    ASSERT_TRUE(SocialReply("social.try_link", victim, "bea", victim.UserID).At("payload").At("isSuccess").AsBool());

    BackendClient attacker(m_Backend);
    attacker.Create();
    const std::string own = Proof("mallory");
    // Inside this test the struct hides the Claim function above.
    struct Claim {
        const char* Case;
        std::string Token;
        const char* Platform = "QX";
    };
    const Claim claims[] = {
        {"no token", ""},
        {"a made-up token", "eyJ1c2VyIjoiYmVhIn0.00ff"},
        {"the token of another sign-in", own},
        {"a token changed to name the victim", Renamed(own, "mallory", "bea")},
        {"a wrong secret", m_Player.SignInIdentity("QX", "bea", "guessed")},
        {"the right token on another platform", Proof("bea"), "AN"},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.Case);
        for (const char* command : {"social.get", "social.set", "social.try_link"}) {
            // ID and password are the caller's own and match, so the token alone decides: the code
            // is 5, not 4.
            const Json reply = attacker.SendPlain(command, Json::Object({{"platform_user_id", "bea"},
                                                                         {"platform", claim.Platform},
                                                                         {"user_id", attacker.UserID},
                                                                         {"password", attacker.Password},
                                                                         {"platform_token", claim.Token}}));
            EXPECT_EQ(CodeOf(reply), 5) << command;
            EXPECT_FALSE(engine::Contains(reply.Dump(), victim.UserID)) << command << " names the account";
            EXPECT_FALSE(reply.Find("payload")) << command;
        }
    }
    // Social proves "ada", which was never linked here. The answer is still true, because has_link
    // reports the account's links, not those of the sign-in named.
    EXPECT_TRUE(Social("social.has_link", victim).At("links").At("QX").At("islinked").AsBool()) << "still the victim's";

    // A token lasts an hour.
    const std::string proof = Proof("bea");
    m_Backend.Control(R"({"clockOffset": 3601})");
    EXPECT_EQ(CodeOf(SocialReply("social.get", attacker, "bea", "", proof)), 5) << "an old token";

    // The victim's own new device signs in as the victim, and gets the account back.
    BackendClient newDevice(m_Backend);
    const Json found = SocialReply("social.get", newDevice, "bea", "").At("payload");
    newDevice.UserID = found.At("user_id").AsString();
    newDevice.Password = found.At("password").AsString();
    EXPECT_EQ(newDevice.UserID, victim.UserID);
    EXPECT_EQ(CodeOf(newDevice.Login()), 0);
}

TEST_F(BackendTest, TheOperatorCanGiveASignInToARival) {
    m_Player.Create();
    m_Backend.Control(R"({"linkConflict": true})");
    // No account has linked this sign-in, so the conflict comes from the setting alone. The
    // sign-in must then lead to the same rival that the conflict named.
    const Json rival = Social("social.try_link", m_Player).At("conflicted_acct_info").At("user_id");
    EXPECT_EQ(Social("social.get", m_Player).At("user_id"), rival);
}

TEST_F(BackendTest, AnAccountKeepsItsTestGroup) {
    m_Backend.Control(R"({"abtest": {"name": "Prices", "audience": "Always", "variants": ["Base", "Tavorin"]}})");
    const Json assigned = m_Player.Create().At("payload").At("abtest");
    EXPECT_EQ(m_Player.Login().At("payload").At("abtest"), assigned);

    // Groups count from 1 in the order of the variants, so 3 - 1 = 2 and 3 - 2 = 1 give the group
    // not assigned: 1 is Base, 2 is Tavorin.
    const int64_t other = 3 - assigned.At("test_group").AsInt64();
    const Json wish = Json::Object(
        {{"user_id", m_Player.UserID}, {"client_properties", Json::Object({{"cheat_test_group", other}})}});
    const Json wished = m_Player.SendPlain("user.get_abtest", wish).At("payload").At("abtest");
    EXPECT_EQ(wished.At("variant"), Json(other == 1 ? "Base" : "Tavorin"));
    EXPECT_EQ(m_Player.Login().At("payload").At("abtest"), wished);
}

TEST_F(BackendTest, EndsCleanlyAndCarriesOnWithItsKeysOnAnyPort) {
    m_Player.Create();
    const std::string firstUrl = m_Backend.Url();
    EXPECT_EQ(m_Backend.Stop(), 0);

    // Holds its port while it lives, so Start on that port must fail. The next Start must still
    // come back on the first URL.
    const ScriptedServer occupant;
    EXPECT_THROW(m_Backend.Start(PortOf(occupant.Url())), engine::IOException);
    EXPECT_FALSE(fs::exists(m_Backend.DataFolder() / "settings.json"));

    m_Backend.Start();
    EXPECT_EQ(m_Backend.Url(), firstUrl);

    m_Backend.MoveToAnotherPort();
    EXPECT_NE(m_Backend.Url(), firstUrl);
    EXPECT_EQ(Endpoint().At("gameserver").AsString(), m_Backend.GameUrl());
    // There was no login since Create, so the session must have outlasted both the stop and the
    // move.
    EXPECT_EQ(CodeOf(m_Player.SendBatch({Claim(1)})), 0);
    EXPECT_EQ(Tokens(), 1);
}

} // namespace
