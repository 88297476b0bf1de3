/*
 * Runs an httplib server on its own thread and answers GET and POST requests from a script. Each
 * request is turned into a plain record, stored, and matched with a reply, which is sent whole or
 * through a content provider that interrupts it. The test's thread and the server's threads meet
 * only in `State`, whose mutex guards the queue, the handler, the record of requests and the
 * resume flag. Shutdown has an order: waiting replies are released, then the server stops, then
 * its thread is joined.
 */
#include "support/scripted_server.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <openssl/x509.h>

#include "engine/base/exception.h"

namespace {

// Builds a P-256 certificate that names itself as issuer and is signed with its own key. It is
// valid from an hour ago to an hour ahead, so it suits only a short run.
std::unique_ptr<httplib::Server> MakeSelfSignedServer() {
    const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    const std::unique_ptr<X509, void (*)(X509*)> certificate(X509_new(), &X509_free);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    // The name belongs to the certificate and is changed in place, so it is not freed here.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    // The server's TLS context takes its own references to both, so the local owners may release
    // theirs on return.
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

// Header names are lowered so that a test can look them up in one spelling. When a header is
// repeated, the value that comes last in the iteration stays.
ScriptedServer::Request Describe(const httplib::Request& http) {
    ScriptedServer::Request request{.Method = http.method, .Path = http.path, .Body = http.body};
    for (const auto& [name, value] : http.headers) {
        std::string lowerName = name;
        for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        request.Headers[lowerName] = value;
    }
    return request;
}

} // namespace

struct ScriptedServer::State {
    Reply Answer(const Request& request) {
        // The lock is held while the handler runs, which gives the handler one call at a time. A
        // handler must not call `Enqueue`, `SetHandler`, `Resume` or `Requests` on the same
        // server, because the mutex is not recursive.
        const std::lock_guard lock(Mutex);
        // Recorded before a reply is chosen, so requests that end in a 404 are listed too.
        Received.push_back(request);
        if (Queued.empty()) return Fallback ? Fallback(request) : Reply{.Status = 404};
        Reply reply = std::move(Queued.front());
        Queued.pop_front();
        return reply;
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        const Reply reply = Answer(Describe(request));
        response.status = reply.Status;
        response.headers.insert(reply.Headers.begin(), reply.Headers.end());
        if (reply.Failure == Fault::None) return response.set_content(reply.Body, "application/octet-stream");

        // A faulty reply needs at least one byte to be interrupted, so an empty body becomes a
        // single space.
        const std::string body = reply.Body.empty() ? " " : reply.Body;
        // The provider runs after this method has returned, so it holds copies of the body and the
        // fault. The full length is announced up front: a cut reply of 10 bytes promises 10 and
        // delivers 5, which the client can notice. The offset and length are ignored because one
        // call writes the whole body.
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [this, body, fault = reply.Failure](size_t, size_t, httplib::DataSink& sink) {
                                          return SendInterrupted(body, fault, sink);
                                      });
    }

    bool SendInterrupted(const std::string& body, Fault fault, httplib::DataSink& sink) {
        if (fault == Fault::Drip) return Drip(body, sink);
        // Rounds down: of 9 bytes, 4 go before the interruption and 5 after it.
        const size_t half = body.size() / 2;
        if (!sink.write(body.data(), half) || fault == Fault::Cut) return false;
        std::unique_lock lock(Mutex);
        // The flag is tested before sleeping, so a `Resume` that came earlier lets the reply
        // straight through. Waiting releases the mutex, so other requests are still answered.
        ResumedChanged.wait(lock, [this] { return Resumed; });
        lock.unlock();
        return sink.write(body.data() + half, body.size() - half);
    }

    bool Drip(const std::string& body, httplib::DataSink& sink) {
        for (size_t sent = 0; sent < body.size(); ++sent) {
            if (!sink.write(body.data() + sent, 1)) return false;
            std::unique_lock lock(Mutex);
            // The wait doubles as the one-second pause: a timeout moves on to the next byte, and a
            // resume sends the rest at once. The last byte is followed by a pause as well, so 3
            // bytes take about three seconds.
            if (ResumedChanged.wait_for(lock, std::chrono::seconds(1), [this] { return Resumed; }))
                return sink.write(body.data() + sent + 1, body.size() - sent - 1);
        }
        return true;
    }

    std::unique_ptr<httplib::Server> Server;
    std::thread Thread;
    std::string BaseUrl;

    std::mutex Mutex;
    std::condition_variable ResumedChanged;
    bool Resumed = false;
    std::deque<Reply> Queued;
    Handler Fallback;
    std::vector<Request> Received;
};

ScriptedServer::ScriptedServer(Scheme scheme) : m_State(std::make_unique<State>()) {
    m_State->Server = scheme == Scheme::Http ? std::make_unique<httplib::Server>() : MakeSelfSignedServer();
    httplib::Server& server = *m_State->Server;
    const auto serve = [this](const auto& request, auto& response) { m_State->Serve(request, response); };
    server.Get(".*", serve);
    // Left to read the body itself, the library refuses forms of more than 8 KB.
    server.Post(".*",
                [serve](httplib::Request request, httplib::Response& response, const httplib::ContentReader& read) {
                    const auto append = [&](const char* data, size_t size) {
                        request.body.append(data, size);
                        return true;
                    };
                    // The request was taken by value so that its body could be filled in. One
                    // whose body fails to arrive is neither recorded nor given a scripted reply.
                    if (read(append)) serve(request, response);
                });
    // An idle connection would hold up the end of the test.
    server.set_keep_alive_max_count(1).set_tcp_nodelay(true);

    // Binding comes before the thread starts, so the port is known and `BaseUrl` is complete
    // before anything is served.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port < 0) throw engine::IOException("Cannot listen on loopback");
    m_State->BaseUrl = (scheme == Scheme::Http ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port);
    // The constructor then waits until the server runs, since a stop that came before that would
    // have no effect and the destructor's join would not end.
    m_State->Thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
    // A stalled reply waits without a time limit, so the join below would hang if it were not
    // released first.
    Resume();
    m_State->Server->stop();
    m_State->Thread.join();
}

std::string ScriptedServer::Url(const std::string& path) const {
    return m_State->BaseUrl + path;
}

void ScriptedServer::Enqueue(Reply reply) {
    const std::lock_guard lock(m_State->Mutex);
    m_State->Queued.push_back(std::move(reply));
}

void ScriptedServer::SetHandler(Handler handler) {
    const std::lock_guard lock(m_State->Mutex);
    m_State->Fallback = std::move(handler);
}

void ScriptedServer::Resume() {
    const std::lock_guard lock(m_State->Mutex);
    // The flag is not reset, so stalls and drips that begin afterwards don't wait either.
    m_State->Resumed = true;
    m_State->ResumedChanged.notify_all();
}

std::vector<ScriptedServer::Request> ScriptedServer::Requests() const {
    const std::lock_guard lock(m_State->Mutex);
    return m_State->Received;
}
