/*
 * Runs a server process and speaks the game protocol to it. LocalBackend prepares a data folder,
 * forks, and waits for the settings file that the server writes there, which signals that it is
 * ready and tells its port. BackendClient wraps commands in envelopes and encrypts them with the
 * pre-session key from those settings, until a login reply gives it a session ID and key of its
 * own. The loaded settings are shared by the whole process, so a backend must have started before
 * a client sends anything.
 */
#include "support/local_backend.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include <httplib.h>

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "core/time/chrono.h"
#include "data/tables/db_manager.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "engine/storage/settings.h"
#include "network/rpc/cipher.h"
#include "network/rpc/service.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::Settings;

// Writes one JSON file for each table type that has a loaded table, named after its sheet; the
// others are skipped. A table with its own serialization is asked for that instead of the default.
void WriteLiveTables(const fs::path& folder) {
    fs::create_directories(folder);
    for (const engine::Type* type : engine::TypeTable::All()) {
        Ref<DBBase> table;
        if (!type->IsA<DBBase>() || !DBManager::TryGet(*type, table)) continue;
        const auto custom = Cast<IOverrideExcelToJsonSerialization>(table);
        std::ofstream(folder / (table->SheetName() + ".json"))
            << (custom ? custom->OnSerializeServerJson() : table->SerializeDefaultServerJson());
    }
}

/// The server ends with the thread that started it, also when a test crashes.
pid_t SpawnServer(const fs::path& content, const fs::path& data, const std::string& port, bool development) {
    // Built before the fork, since the child of a process with several threads should not allocate
    // memory before it calls exec.
    const fs::path log = data / "server.log";
    const pid_t process = fork();
    if (process < 0) throw engine::IOException("Cannot start the backend");
    if (process > 0) return process;

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Appending keeps the log of earlier starts in the same folder. The copy that dup2 makes stays
    // open across exec, while the descriptor it was made from closes.
    dup2(open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600), STDERR_FILENO);
    // Runs this same executable again under the name "quor-server". For a plain server the null in
    // place of "--development" already ends the argument list.
    execl("/proc/self/exe", "quor-server", "--content", content.c_str(), "--data", data.c_str(), "--port", port.c_str(),
          development ? "--development" : nullptr, nullptr);
    // Reached only when exec fails. `_exit` skips the exit handlers and stream flushes that the
    // child inherited from the test process; Start then sees that the child has ended.
    _exit(127);
}

Json Envelope(std::string_view name, int number, Json payload) {
    return Json::Object({{"cmd", name}, {"version", "invalid"}, {"msg_no", number}, {"payload", std::move(payload)}});
}

// Each request gets a new client, so no connection outlives a restart of the server or its move to
// another port.
httplib::Client Connect(const LocalBackend& backend) {
    httplib::Client client(backend.Url());
    client.set_read_timeout(std::chrono::minutes(1));
    return client;
}

} // namespace

LocalBackend::LocalBackend(Mode mode) : m_Content(m_Folder / "content"), m_Mode(mode) {
    WriteLiveTables(m_Content / "server/Base");
    Start();
}

LocalBackend::LocalBackend(fs::path contentFolder, Mode mode) : m_Content(std::move(contentFolder)), m_Mode(mode) {
    Start();
}

// Stop throws when nothing runs, which a destructor must not let out, hence the check. Stop also
// waits, so the process is gone before its folder is destroyed.
LocalBackend::~LocalBackend() {
    if (m_Process != 0) Stop(SIGKILL);
}

// Port 0 leaves the choice to the system, and the settings tell which port it was. The old
// settings file must go first: on a restart the loop below would otherwise end at once and read
// the previous port.
void LocalBackend::Start(int port) {
    const fs::path settings = DataFolder() / "settings.json";
    fs::create_directories(DataFolder());
    fs::remove(settings);
    m_Process = SpawnServer(m_Content, DataFolder(), Concat(port), m_Mode == Mode::Development);
    while (!fs::exists(settings)) {
        // With WNOHANG the result is 0 while the child runs. Anything else means that it is gone
        // and already reaped, so the ID is cleared before the throw, lest a later Stop signal an
        // unrelated process.
        if (waitpid(m_Process, nullptr, WNOHANG) != 0) {
            m_Process = 0;
            throw engine::IOException("The backend did not start: " +
                                      engine::ReadTextFile(DataFolder() / "server.log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Settings::Load(settings);
    const std::string endpoints = Settings::GetString("endpoints");
    m_Port = std::stoi(endpoints.substr(endpoints.rfind(':') + 1));
}

// A socket of the test holds the old port while the new server starts on port 0, so the system
// cannot hand out the same port again. It is marked close-on-exec, or the server would inherit it
// and keep the old port taken after the close here.
void LocalBackend::MoveToAnotherPort() {
    Stop();
    const int occupant = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Connections of the stopped server may linger on the port, and without this option they would
    // make the bind fail.
    setsockopt(occupant, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(m_Port)), {htonl(INADDR_LOOPBACK)}};
    // Should this fail, something else has taken the port, which is as good.
    if (bind(occupant, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) listen(occupant, 1);
    Start();
    close(occupant);
}

std::string LocalBackend::Url(std::string_view path) const {
    return Concat("http://127.0.0.1:", m_Port, path);
}

// The ID is cleared as the wait begins, so a second Stop throws instead of signalling a reaped
// process. A server ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int LocalBackend::Stop(int signal) {
    if (m_Process == 0) throw engine::InvalidOperationException("The backend is not running");
    int status = 0;
    kill(m_Process, signal);
    waitpid(std::exchange(m_Process, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void LocalBackend::Control(std::string_view json) const {
    engine::WriteFileAtomic(DataFolder() / "control.json", json);
}

Json BackendClient::Create() {
    return StartSession("user.create2");
}

Json BackendClient::Login() {
    return StartSession("user.login");
}

// Create and Login differ only in the command's name. A reply with a payload replaces the
// credentials and the session, and numbering begins again at 1; one without leaves them all as
// they were.
Json BackendClient::StartSession(std::string_view name) {
    const Json reply = SendPlain(name, Json::Object({{"user_id", UserID},
                                                     {"password", Password},
                                                     {"version_num", -1},
                                                     {"asset_version", 1},
                                                     {"build_version", "1.0"},
                                                     {"is_tavorin", true}}));
    if (const Json* login = reply.Find("payload")) {
        UserID = login->At("user").At("user_id").AsString();
        Password = login->At("user").At("password").AsString();
        LastPayloadTimestamp = login->At("user").At("last_payload_ts").AsInt64();
        SessionID = login->At("session").At("session_id").AsString();
        SessionKey = login->At("session").At("encryption_key").AsString();
        NextNumber = 1;
    }
    return reply;
}

// For messages outside a session: number 0, the pre-session key and no session ID.
Json BackendClient::SendPlain(std::string_view name, Json payload) const {
    const std::string key = Settings::GetString("preSessionKey");
    return Post(RPC::Cipher::Encrypt(Envelope(name, 0, std::move(payload)).Dump(), key), "");
}

// Items logs in again, so asking for a count also starts a new session. The local copy keeps the
// object alive that `count` points into.
int64_t BackendClient::Held(std::string_view item) {
    const Json items = Items();
    const Json* count = items.Find(item);
    return count ? count->AsInt64() : 0;
}

bool BackendClient::UseDispenser(std::string_view dispenser) {
    return !Send("item.use_dispenser", Json::Object({{"dispenser_id", std::string(dispenser)}})).Find("error");
}

// Only a reply with a payload uses up the number. At 3, a success moves on to 4, while after a
// refusal the next message is sent as 3 again.
Json BackendClient::Send(std::string_view name, Json payload) {
    const Json envelope = Envelope(name, NextNumber, std::move(payload));
    const Json reply = Post(RPC::Cipher::Encrypt(envelope.Dump(), SessionKey), SessionID);
    if (reply.Find("payload")) ++NextNumber;
    if (const Json* timestamp = reply.Find("last_payload_ts")) LastPayloadTimestamp = timestamp->AsInt64();
    return reply;
}

// The commands inside carry number 0, and only the batch around them takes the session's next one.
// Commands without a stamp share the same value: after a last timestamp of 1000 each gets 1001, as
// the timestamp moves only with the reply.
Json BackendClient::SendBatch(std::vector<Command> commands) {
    Json envelopes = Json::Array();
    for (auto& [name, payload] : commands) {
        if (!payload.Find("payload_ts")) payload.Set("payload_ts", LastPayloadTimestamp + 1);
        envelopes.Append(Envelope(name, 0, payload));
    }
    return Send("batch.process", Json::Object({{"last_payload_ts", LastPayloadTimestamp}, {"cmds", envelopes}}));
}

// Every HTTP status is handed back for the test to judge; only a missing answer throws.
BackendClient::HttpReply BackendClient::Get(std::string_view path) const {
    const httplib::Result result = Connect(m_Backend).Get(std::string(path));
    if (!result) throw engine::IOException("The backend did not answer");
    return {result->status, result->body, result->get_header_value("Date")};
}

std::string BackendClient::SignInIdentity(std::string_view platform, std::string_view user,
                                          std::string_view secret) const {
    const Json request = Json::Object(
        {{"platform", std::string(platform)}, {"user", std::string(user)}, {"secret", std::string(secret)}});
    const httplib::Result result = Connect(m_Backend).Post("/identity/sign_in", request.Dump(), "application/json");
    if (!result) throw engine::IOException("The backend did not answer");
    return result->status == 200 ? Json::Parse(result->body).At("token").AsString() : std::string();
}

// An empty `sessionID` also selects the pre-session key for the reply. With any other, the reply
// is deciphered with the current SessionKey, so the ID passed in should belong to that session. A
// status other than 200 throws with the server's log.
Json BackendClient::Post(const std::string& body, const std::string& sessionID) const {
    httplib::Headers headers;
    if (!sessionID.empty()) headers.emplace("SESSIONID", sessionID);
    const httplib::Result result = Connect(m_Backend).Post("/game", headers, body, "application/json");
    if (!result || result->status != 200)
        throw engine::IOException("The backend failed: " + engine::ReadTextFile(m_Backend.DataFolder() / "server.log"));
    const std::string key = sessionID.empty() ? Settings::GetString("preSessionKey") : SessionKey;
    return Json::Parse(RPC::Cipher::Decrypt(result->body, key));
}

// One login object goes to the message route, then to the account, and then to the caller. Clock,
// transport and record director are set up before the login is passed on.
Ref<LoginResponse> BackendClient::SignInGame() {
    engine::Time::SetUtcNow(std::chrono::system_clock::now());
    const auto login = engine::FromJson<Ref<LoginResponse>>(Login().At("payload"), engine::ReadOptions::Tolerant());
    Chrono::Initialize();
    RPC::Service::Initialize(m_Backend.GameUrl(), true);
    Director::GetOrCreate<AccountRecordDirector>();
    AccountMessage::Route(AccountMessage::Type::Login, login);
    Director::GetOrCreate<QuorAccount>()->InitializeFromServer(login);
    return login;
}
