#pragma once

#include <functional>
#include <memory>
#include <string>

namespace server {

struct HttpRequest {
    std::string Method;
    /// Decoded, without the query.
    std::string Path;
    std::string SessionID;
    std::string Body;
};

struct HttpReply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "text/plain";
    std::string Date;
};

/// HTTP on the loopback interface, and on no other. Other threads move the bytes, but every request is answered on
/// the thread that calls `Run`.
class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    HttpServer();
    ~HttpServer();

    /// From here on connections are accepted and wait for `Run`. Port 0 is any free one. False when it is taken.
    bool Listen(int port);
    int Port() const;
    /// Returns after SIGTERM or SIGINT, once the requests that had begun are answered. A handler that throws gives 500.
    void Run(const Handler& handler);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace server
