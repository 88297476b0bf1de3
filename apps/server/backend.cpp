/*
 * Runs the local server: it prepares the keys and the content, binds a port, writes the settings
 * that tell a client where to connect, and then answers requests. Each request reads the
 * operator's controls afresh and is routed by method and path to the identity service, the game
 * protocol, the endpoint document or a content file. Keys and the last port live in the store, so
 * they survive a restart.
 */
#include "apps/server/backend.h"

#include <chrono>

#include "apps/server/identity.h"
#include "apps/server/protocol.h"
#include "apps/server/store_items.h"
#include "engine/base/date_time.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/storage/crypto.h"
#include "engine/storage/settings.h"
#include "network/rpc/cipher.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using engine::Settings;

constexpr std::string_view EndpointsPath = "/endpoints/";
constexpr std::string_view ContentPath = "/content/v";
constexpr std::string_view GamePath = "/game";
constexpr std::string_view IdentityPath = "/identity/";
constexpr std::string_view IdentitySignInPath = "/identity/sign_in";
constexpr size_t VectorBytes = 16;
constexpr size_t SigningKeyBytes = 32;

} // namespace

// The store and the control file are built from `m_DataFolder`, so that member must stay declared
// before them.
Backend::Backend(const fs::path& contentFolder, const fs::path& dataFolder, bool development)
    : m_ContentFolder(fs::absolute(contentFolder)),
      m_DataFolder(fs::absolute(dataFolder)),
      m_Store(m_DataFolder / "server.db"),
      m_ControlFile(m_DataFolder / "control.json"),
      m_Development(development) {
    LoadKeys();
    // A failure here ends the construction, unlike in `FollowContent`, since there is no earlier
    // content to go on with.
    m_Content.Refresh(ContentFolder(m_ControlFile.Read()), m_Store);
}

void Backend::Serve(int port) {
    HttpServer http;
    // This must come before `WriteSettings`, because it sets the URL that the settings contain.
    Listen(http, port);
    WriteSettings();
    engine::Log::Info(Concat("Serving on ", m_Url));
    http.Run([this](const HttpRequest& request) { return Answer(request); });
    engine::Log::Info("Stopped");
}

void Backend::LoadKeys() {
    m_Store.Transact([this] {
        // Both values are written in one transaction, so the presence of "iv" also stands for that
        // of "preSessionKey".
        if (!m_Store.GetValue("iv").empty()) return;
        m_Store.SetValue("iv", engine::ToBase64(engine::SecureRandomBytes(VectorBytes)));
        // Base64 turns 3 bytes into 4 characters, so the text, not the decoded bytes, has the
        // key's size: for a size of 32, 24 random bytes would give 32 characters.
        m_Store.SetValue("preSessionKey", engine::ToBase64(engine::SecureRandomBytes(RPC::Cipher::KeySize * 3 / 4)));
    });
    m_Store.Transact([this] {
        // These keys are checked one by one, so a store that has only one of them keeps it and
        // gains the other.
        for (const std::string_view key : {TestStoreKeyName, IdentityService::KeyName}) {
            if (m_Store.GetValue(key).empty())
                m_Store.SetValue(key, engine::ToBase64(engine::SecureRandomBytes(SigningKeyBytes)));
        }
    });
    // `WriteSettings` takes both values from the settings, so they have to be set before it runs.
    for (const char* key : {"preSessionKey", "iv"}) Settings::Set(key, m_Store.GetValue(key));
}

void Backend::Listen(HttpServer& http, int port) {
    int32_t lastPort = 0;
    engine::TryParse(m_Store.GetValue("port"), lastPort);
    // The stored port is tried only when the caller asks for port 0. If 8123 was stored but is
    // taken, the second call listens on port 0 instead; a caller who names a port gets that one or
    // an exception.
    if (!(port == 0 && http.Listen(lastPort)) && !http.Listen(port))
        throw engine::IOException(Concat("Cannot listen on port ", port));
    // The port actually bound is stored, as the argument may be 0.
    m_Store.SetValue("port", Concat(http.Port()));
    m_Url = Concat("http://127.0.0.1:", http.Port());
}

void Backend::WriteSettings() const {
    const Json settings = Json::Object({{"endpoints", Concat(m_Url, EndpointsPath)},
                                        {"preSessionKey", Settings::GetString("preSessionKey")},
                                        {"iv", Settings::GetString("iv")},
                                        {"backendControl", m_ControlFile.Path().string()},
                                        {"identityService", Concat(m_Url, IdentityPath)},
                                        {"testStore", true}});
    // The file contains "preSessionKey", hence the access for its owner only.
    engine::WriteFileAtomic(m_DataFolder / "settings.json", settings.Dump(2) + "\n", engine::FileAccess::OwnerOnly);
}

HttpReply Backend::Answer(const HttpRequest& request) {
    const Controls& controls = m_ControlFile.Read();
    // The offset moves the time that commands see and the reply's date alike, so the two agree:
    // 3600 puts both an hour ahead.
    const DateTime now = DateTime(std::chrono::system_clock::now()) + std::chrono::seconds(controls.ClockOffset);
    HttpReply reply = Route(request, controls, now.ToUnixSeconds());
    reply.Date = now.ToString("r");
    return reply;
}

HttpReply Backend::Route(const HttpRequest& request, const Controls& controls, int64_t now) {
    const std::string_view path = request.Path;
    if (request.Method == "POST") {
        if (path == IdentitySignInPath) return SignInIdentity(request.Body, now);
        if (path != GamePath) return {.Status = 404};
        const World world{m_Store, m_Content.Variants(), controls, now, m_Development};
        return {.Body = AnswerMessage(world, request.Body, request.SessionID)};
    }
    if (path.starts_with(EndpointsPath) && path.ends_with(".json")) {
        // After the start, content is refreshed only here, before the document names its version.
        FollowContent(controls);
        return {.Body = EndpointDocument(controls), .ContentType = "application/json"};
    }
    // The search starts behind the prefix, so "/content/v12/a/b.bin" finds the slash at 12 and
    // asks for "a/b.bin". The version in the path is not compared with the current one. For a path
    // shorter than the prefix, `find` returns `npos`.
    if (const size_t versionEnd = path.find('/', ContentPath.size());
        path.starts_with(ContentPath) && versionEnd != path.npos) {
        if (auto file = m_Content.ReadFile(path.substr(versionEnd + 1)))
            return {.Body = std::move(*file), .ContentType = "application/octet-stream"};
    }
    // A content file that cannot be found also ends up here. Dumping the path as JSON escapes
    // control characters, which keeps the message on one line.
    engine::Log::Warning(Concat("Not found: ", Json(path).Dump()));
    return {.Status = 404};
}

HttpReply Backend::SignInIdentity(std::string_view body, int64_t now) {
    constexpr int Malformed = 400;
    constexpr int Forbidden = 403;
    const auto refuse = [](int status, const std::exception& error) {
        engine::Log::Warning(Concat("Refused a sign-in: ", error.what()));
        return HttpReply{.Status = status, .Body = Json::Object({{"error", error.what()}}).Dump()};
    };
    try {
        Json reply;
        // The body is parsed inside the transaction, and an exception from either step passes
        // through it to the handlers below.
        m_Store.Transact([&] { reply = IdentityService::SignIn(m_Store, Json::Parse(body), now); });
        return {.Body = reply.Dump(), .ContentType = "application/json"};
    } catch (const Refusal& refusal) {
        // Only wrong credentials give 403; any other refusal gives 400, as does a body that cannot
        // be parsed.
        return refuse(refusal.Code() == ErrorCode::BadCredentials ? Forbidden : Malformed, refusal);
    } catch (const engine::FormatException& error) {
        return refuse(Malformed, error);
    }
}

fs::path Backend::ContentFolder(const Controls& controls) const {
    // A relative name is taken below the data folder, while an absolute path replaces that folder
    // altogether.
    return controls.Content.empty() ? m_ContentFolder : m_DataFolder / controls.Content;
}

void Backend::FollowContent(const Controls& controls) {
    try {
        m_Content.Refresh(ContentFolder(controls), m_Store);
    } catch (const std::exception& error) {
        // The error is logged and not passed on, so the client still receives an endpoint
        // document.
        engine::Log::Error(Concat("The content stays as it was: ", error.what()));
    }
}

std::string Backend::EndpointDocument(const Controls& controls) const {
    const std::string game = Concat(m_Url, GamePath);
    // The operator's version wins over the host's. Version 7 ends the URL in "/content/v7/", and
    // `Route` needs that last slash to find where the version stops.
    const std::string content = Concat(m_Url, ContentPath, controls.ContentVersion.value_or(m_Content.Version()), "/");
    const Json document = Json::Object({{"gameserver", game},
                                        {"gameserver_tavorin", game},
                                        {"UseEncryption", true},
                                        {"VersionExpired", controls.VersionExpired},
                                        {"MaintenanceMode", controls.Maintenance},
                                        {"StorePageURL", "https://quor.example/get"},
                                        {"StorePageURL_Tavorin", "https://tavorin.example/games/quor"},
                                        {"TOSURL", "https://quor.example/terms"},
                                        {"PrivacyURL", "https://quor.example/privacy"},
                                        {"TOSVersion", controls.TermsVersion},
                                        {"assetBundleLocation", content},
                                        {"dataBundleLocation", content}});
    return document.Dump(2);
}

} // namespace server
