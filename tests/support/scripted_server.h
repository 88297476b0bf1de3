#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// An HTTP server on a free loopback port, which answers as the test tells it to and records what it was asked.
/// Queued replies go first, in order; then the handler answers; without either, the answer is a 404.
class ScriptedServer {
public:
    struct Request {
        std::string Method;
        /// Decoded, without the query.
        std::string Path;
        /// By lower-case name.
        std::map<std::string, std::string> Headers;
        std::string Body;
    };

    enum class Fault {
        None,
        /// The connection closes after half of the body.
        Cut,
        /// Half of the body arrives, then nothing until `Resume` or the end of the server.
        Stall,
        /// One byte a second, until `Resume` or the end of the server.
        Drip,
    };

    struct Reply {
        std::string Body;
        int Status = 200;
        std::map<std::string, std::string> Headers;
        Fault Failure = Fault::None;
    };

    enum class Scheme { Http, HttpsSelfSigned };

    /// Runs on a thread of the server, one call at a time, so it must not touch engine objects.
    using Handler = std::function<Reply(const Request&)>;

    explicit ScriptedServer(Scheme scheme = Scheme::Http);
    ~ScriptedServer();

    /// Such as "http://127.0.0.1:40123", followed by `path`.
    std::string Url(const std::string& path = {}) const;

    void Enqueue(Reply reply);
    void SetHandler(Handler handler);
    /// Lets the stalled replies finish, and later ones too.
    void Resume();

    std::vector<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};
