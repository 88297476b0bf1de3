#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/ref.h"
#include "support/temp_folder.h"

class LoginResponse;

/// The real `quor-server` in a process of its own, with new data. Starting it also loads its settings, so that
/// `RPC::Service::Initialize(backend.GameUrl(), true)` is all that the real transport needs.
class LocalBackend {
public:
    /// A development server answers the "dev." commands, as the scenarios' does; a plain one is what players meet.
    enum class Mode { Development, Plain };

    /// Serves no bundles, and as its base variant every table that is loaded now.
    explicit LocalBackend(Mode mode = Mode::Development);
    /// Serves what `quor-content` built.
    explicit LocalBackend(std::filesystem::path contentFolder, Mode mode = Mode::Development);
    ~LocalBackend();

    void Start(int port = 0);
    /// Stops the server and starts it where no client knows to look.
    void MoveToAnotherPort();
    /// Gives the exit code, or 128 and the signal that ended the server.
    int Stop(int signal = SIGTERM);
    /// Replaces the operator's control file.
    void Control(std::string_view json) const;

    /// Such as "http://127.0.0.1:40123", followed by `path`.
    std::string Url(std::string_view path = {}) const;
    int Port() const { return m_Port; }
    std::string GameUrl() const { return Url("/game"); }
    const std::filesystem::path& ContentFolder() const { return m_Content; }
    /// The server's output goes to "server.log" in it.
    std::filesystem::path DataFolder() const { return m_Folder / "data"; }

private:
    TempFolder m_Folder;
    std::filesystem::path m_Content;
    int m_Port = 0;
    pid_t m_Process = 0;
    Mode m_Mode;
};

/// Speaks the game protocol without the game, and waits for each reply. The calls give the whole reply envelope.
class BackendClient {
public:
    using Json = engine::Json;
    struct Command {
        std::string Name;
        Json Payload;
    };
    struct HttpReply {
        int Status = 0;
        std::string Body;
        std::string Date;
    };

    explicit BackendClient(const LocalBackend& backend) : m_Backend(backend) {}

    /// These two keep the credentials and the session of a good reply.
    Json Create();
    Json Login();
    /// Logs in again to read them.
    Json Items() { return Login().At("payload").At("user").At("items"); }
    /// The count of one of them; 0 when it is not held.
    int64_t Held(std::string_view item);
    /// Uses a dispenser through "item.use_dispenser"; false when the server refused it.
    bool UseDispenser(std::string_view dispenser);

    Json SendPlain(std::string_view name, Json payload) const;
    /// Sends the session's next message.
    Json Send(std::string_view name, Json payload = Json::Object());
    /// Sends offline commands, stamping those without a "payload_ts" later than the last batch.
    Json SendBatch(std::vector<Command> commands);

    HttpReply Get(std::string_view path) const;
    /// Signs a platform user in at the backend's identity service, as a device's sign-in does; gives the token that
    /// proves the sign-in, or an empty one when the service refused.
    std::string SignInIdentity(std::string_view platform, std::string_view user, std::string_view secret) const;
    /// Logs in, and hands the new session to the game's own clock, transport and account, as its login state would.
    Ref<LoginResponse> SignInGame();
    /// Posts a body as it is, and deciphers the reply. An empty `sessionID` sends none.
    Json Post(const std::string& body, const std::string& sessionID) const;

    std::string UserID;
    std::string Password;
    std::string SessionID;
    std::string SessionKey;
    int NextNumber = 1;
    int64_t LastPayloadTimestamp = 0;

private:
    Json StartSession(std::string_view name);

    const LocalBackend& m_Backend;
};
