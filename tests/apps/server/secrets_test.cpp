/*
 * Plays the built client against a local backend through a listening server, then searches the
 * files of both sides for what must not be written there. The listener forwards the traffic and
 * keeps each reply to a POST, still enciphered. After the runs the replies are deciphered with the
 * pre-session key and the session keys found in the login replies, which yields the actual secrets
 * to look for. The test first makes sure that the logs hold the relevant lines and that a purchase
 * took place, so that finding nothing means something.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>

#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/quor_hlog_controller.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/storage/preferences.h"
#include "engine/storage/profile.h"
#include "engine/storage/settings.h"
#include "items/keys/key_data.h"
#include "network/rpc/cipher.h"
#include "support/local_backend.h"
#include "support/relay.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::Settings;

/// Runs the real client, which must have been built together with its content, and listens in to learn its secrets.
/// The player is a tester, whose whole log is written and uploaded.
class SecretsTest : public testing::Test {
protected:
    // Prepares the client's folder before the first launch: the backend's settings with the
    // endpoints and the log host pointed at the tap, and a profile in which the log is forced on.
    // The profile is saved and closed here because the client's own process opens it next.
    SecretsTest() {
        m_Tap.SetHandler([this](const ScriptedServer::Request& request) { return Carry(request); });
        Json settings = Json::Parse(engine::ReadTextFile(m_Backend.DataFolder() / "settings.json"));
        settings.Set("endpoints", m_Tap.Url("/endpoints/"));
        settings.Set("hlogsHost", m_Tap.Url());
        std::ofstream(m_Folder / "settings.json") << settings.Dump();

        engine::Profile::Open(m_Folder / "profile");
        engine::Preferences::SetInt(QuorHLogController::HLOGS_FORCED_ON, 1);
        engine::Preferences::Save();
        engine::Profile::Close();
    }

    // Builds the content that the backend is started with. The host part is only linked, while the
    // server part is copied because a sheet in it changes. The last row of that sheet is appended
    // again with another KeyID, so the new row has all the columns that its neighbours have.
    const fs::path& MakeTesterContent() const {
        fs::create_directory_symlink(m_Build / "content/host", m_Content / "host");
        fs::copy(m_Build / "content/server", m_Content / "server", fs::copy_options::recursive);
        const fs::path sheet = m_Content / "server/Variants/Tavorin/AccountInitInventoryData.json";
        Json rows = Json::Parse(engine::ReadTextFile(sheet));
        rows.Append(rows.Items().back()).Set("KeyID", KeyData::HLogsForceOnID);
        std::ofstream(sheet) << rows.Dump();
        return m_Content.Path();
    }

    // Runs the client to its end inside the temporary folder. The output is appended, so
    // client.log covers both launches. A failed ASSERT leaves only this method, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Play(std::string_view scenario) {
        std::ofstream(m_Folder / "scenario.txt") << scenario;
        const std::string command = Format(
            "cd '{0}' && '{1}' --settings settings.json --profile profile --headless --scenario scenario.txt "
            ">>client.log 2>&1",
            m_Folder.Path().string(), (m_Build / "bin/quor").string());
        ASSERT_EQ(std::system(command.c_str()), 0) << engine::ReadTextFile(m_Folder / "client.log");
    }

    /// The payloads of every reply that the server sent, deciphered.
    std::vector<Json> Payloads() {
        const std::scoped_lock lock(m_Mutex);
        std::vector<Json> payloads;
        std::map<std::string, std::string> keys;
        // Replies to requests without a session come first, because they carry the session keys
        // that the second loop needs.
        for (const std::string& body : m_PlainReplies) {
            const Json reply = Json::Parse(RPC::Cipher::Decrypt(body, Settings::GetString("preSessionKey")));
            if (const Json* session = reply.At("payload").Find("session")) {
                // Only that much of the key is used.
                keys[session->At("session_id").AsString()] =
                    session->At("encryption_key").AsString().substr(0, RPC::Cipher::KeySize);
            }
            payloads.push_back(reply.At("payload"));
        }
        // A session whose login was not overheard has no key here, and at() then throws rather
        // than letting its replies go unchecked.
        for (const auto& [sessionID, body] : m_SessionReplies) {
            const Json reply = Json::Parse(RPC::Cipher::Decrypt(body, keys.at(sessionID)));
            if (const Json* payload = reply.Find("payload")) payloads.push_back(*payload);
        }
        return payloads;
    }

    /// Every password, session ID, session key and receipt that the server has handed out.
    std::set<std::string> Secrets() {
        std::set<std::string> secrets;
        for (const Json& payload : Payloads()) {
            if (!payload.IsObject()) continue;
            if (const Json* password = payload.Find("password")) secrets.insert(password->AsString());
            if (const Json* receipt = payload.Find("receipt")) secrets.insert(receipt->AsString());
            if (const Json* session = payload.Find("session")) {
                secrets.insert(payload.At("user").At("password").AsString());
                secrets.insert(session->At("session_id").AsString());
                secrets.insert(session->At("encryption_key").AsString().substr(0, RPC::Cipher::KeySize));
            }
        }
        // An empty string is contained in every file, so leaving it in would fail each search.
        secrets.erase("");
        return secrets;
    }

    std::set<std::string> TransactionIDs() {
        std::set<std::string> ids;
        for (const Json& payload : Payloads()) {
            if (!payload.IsObject()) continue;
            if (const Json* id = payload.Find("transaction_id")) ids.insert(id->AsString());
        }
        return ids;
    }

    // Reads each regular file below the folder in full and reports each secret found, rather than
    // stopping at the first.
    static void ExpectNoneIn(const fs::path& folder, const std::set<std::string>& secrets) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string contents = engine::ReadTextFile(entry.path());
            for (const std::string& secret : secrets) {
                EXPECT_FALSE(engine::Contains(contents, secret)) << entry.path() << " holds " << secret;
            }
        }
    }

    // Two levels above the test's executable: /out/bin/tests gives /out, where bin/quor and
    // content are expected.
    const fs::path m_Build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    TempFolder m_Content;
    // Its initializer calls MakeTesterContent, which uses m_Build and m_Content, so both have to
    // be declared above it.
    LocalBackend m_Backend{MakeTesterContent()};
    TempFolder m_Folder;

private:
    // Log uploads end here, stored unescaped and answered with an empty reply. Other requests go
    // on to the backend, and in the endpoints' replies the game's address is replaced by the
    // tap's, since the client would otherwise talk to the game server directly and its replies
    // would not be recorded.
    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) {
        if (request.Path.starts_with("/hlogs/")) {
            std::ofstream(m_Folder / "uploaded.log", std::ios::app) << engine::UnescapeUrl(request.Body);
            return {};
        }
        ScriptedServer::Reply reply = test::Relay(request, m_Backend.Url());
        if (request.Path.starts_with("/endpoints/"))
            reply.Body = engine::Replace(reply.Body, m_Backend.GameUrl(), m_Tap.Url("/game"));
        const std::scoped_lock lock(m_Mutex);
        // The sessionid header tells which key enciphers the reply: without it the pre-session
        // key, with it the key of that session.
        if (request.Method == "POST" && !request.Headers.contains("sessionid")) m_PlainReplies.push_back(reply.Body);
        if (request.Method == "POST" && request.Headers.contains("sessionid"))
            m_SessionReplies.emplace_back(request.Headers.at("sessionid"), reply.Body);
        return reply;
    }

    // Guards both lists of replies, which the tap's handler fills and Payloads reads.
    std::mutex m_Mutex;
    std::vector<std::string> m_PlainReplies;
    /// By the session that asked, whose key the login's reply gave.
    std::vector<std::pair<std::string, std::string>> m_SessionReplies;
    // Declared last and so destroyed first, while the backend, folder and lists that its handler
    // uses still exist.
    ScriptedServer m_Tap;
};

TEST_F(SecretsTest, NoLogAndNoFileHoldsOneAfterAFullRun) {
    // The account starts in the hub rather than in its first battle.
    m_Backend.Control(R"({ "newAccountItems": { "Key_Tutorial_Intro": 1, "Key_Tutorial_Hub": 1 } })");
    // A product bought in the test store brings a receipt and a transaction ID, which are secrets too.
    ASSERT_NO_FATAL_FAILURE(
        Play("wait-state MainMenu\nwait 5\nbuy Shop_Gems_Small\nwait-for SystemPopup/Root/Window\n"
             "tap Buttons/Accept\nwait-purchase\nwait 2\n"));
    // The profile also has to find its server on another port.
    m_Backend.MoveToAnotherPort();
    // The account exists by now, so this launch logs in where the first one created it; both kinds
    // of reply are looked for in the logs below.
    ASSERT_NO_FATAL_FAILURE(Play("wait-state MainMenu\nwait 5\n"));

    const std::set<std::string> secrets = Secrets();
    // One password and two pairs of ID and key make 1 + 2 * 2 = 5; the receipt comes on top.
    EXPECT_GE(secrets.size(), 5) << "A password, and the ID and key of two sessions";
    for (const char* log : {"client.log", "uploaded.log"}) {
        const std::string text = engine::ReadTextFile(m_Folder / log);
        EXPECT_TRUE(engine::Contains(text, "Response user.create2") && engine::Contains(text, "Response user.login"))
            << log << " lacks the lines that could hold a secret";
    }
    // Secrets are not labelled by kind, so the receipt is recognised by the dot in it.
    EXPECT_TRUE(std::ranges::any_of(secrets, [](const std::string& secret) { return secret.find('.') != secret.npos; }))
        << "The receipt of the purchase";
    ExpectNoneIn(m_Folder.Path(), secrets);
    ExpectNoneIn(m_Backend.DataFolder(), secrets);
    // The server keeps the IDs of the transactions that it applied, but the client tells them to nobody.
    const std::set<std::string> transactions = TransactionIDs();
    // The backend's folder is left out here, unlike for the secrets above.
    ExpectNoneIn(m_Folder.Path(), transactions);

    // The analytics tell the purchase by the digests of its receipt and of its platform token.
    const std::string events = engine::ReadTextFile(m_Folder / "profile/analytics.jsonl");
    // Has to hold before the set's first element is read, and shows that the one purchase brought
    // one ID.
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_TRUE(engine::Contains(events, AnalyticsUtil::ComputeHash(*transactions.begin()))) << "the token's digest";
    // Tries the digest of each secret, because the set does not tell which of them is the receipt.
    EXPECT_TRUE(std::ranges::any_of(secrets, [&](const std::string& secret) {
        return engine::Contains(events, Concat(R"("s__Order_ID":")", AnalyticsUtil::ComputeHash(secret), R"(")"));
    })) << "the receipt's digest";
}

} // namespace
