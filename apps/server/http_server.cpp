/*
 * Answers HTTP on the loopback interface through cpp-httplib, whose workers read requests and
 * write replies, while a queue brings the handler's calls to the thread that is in `Run`. A worker
 * with a GET or a POST queues a task and blocks until its reply is ready. `Listen` has to succeed
 * before `Run`, which accepts on the socket bound there. A stop signal ends the library's server
 * first, and the queue closes after that, so a request that had begun still gets its reply.
 */
#include "apps/server/http_server.h"

#include <condition_variable>
#include <csignal>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/base/log.h"

namespace server {
namespace {

constexpr const char* Loopback = "127.0.0.1";
constexpr size_t MaxBodyBytes = 16 << 20;

/// Carries work from any thread to the one that calls `RunUntilClosed`.
class WorkQueue {
public:
    // Blocks until the queue's thread has run the work, so that thread must not call this itself:
    // it would wait for its own task. An exception from the work would come out of `get` here.
    HttpReply RunAndWait(std::function<HttpReply()> work) {
        std::packaged_task<HttpReply()> task(std::move(work));
        std::future<HttpReply> result = task.get_future();
        {
            const std::scoped_lock lock(m_Mutex);
            m_Tasks.push_back(std::move(task));
        }
        m_Changed.notify_one();
        return result.get();
    }

    void Close() {
        const std::scoped_lock lock(m_Mutex);
        m_Closed = true;
        m_Changed.notify_one();
    }

    void RunUntilClosed() {
        // `Take` marks the end with an empty task, for which `valid` is false.
        for (auto task = Take(); task.valid(); task = Take()) task();
    }

private:
    std::packaged_task<HttpReply()> Take() {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_Closed || !m_Tasks.empty(); });
        // Closing does not drop work: with two tasks left in a closed queue, two calls hand them
        // out and the third returns the empty task.
        if (m_Tasks.empty()) return {};
        auto task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        return task;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::packaged_task<HttpReply()>> m_Tasks;
    bool m_Closed = false;
};

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

HttpReply AnswerOrFail(const HttpServer::Handler& handler, const HttpRequest& request) {
    try {
        return handler(request);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return {.Status = 500};
    }
}

} // namespace

// Shared by the listener, the signal watcher and the thread in `Run`. `Ended` is atomic because
// the listener sets it while the watcher may be polling it in `Stop`.
struct HttpServer::State {
    /// Does nothing to a server that has not begun to run, so it waits for that.
    void Stop() {
        while (!Server.is_running() && !Ended) std::this_thread::yield();
        Server.stop();
    }

    httplib::Server Server;
    socket_t Socket = INVALID_SOCKET;
    int Port = 0;
    std::atomic<bool> Ended = false;
};

HttpServer::HttpServer() : m_State(std::make_unique<State>()) {
    // Threads that `Run` starts inherit this mask, so a stop signal stays pending for `sigwait`
    // instead of killing the process.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The library's own options would let two servers share a port.
    m_State->Server.set_socket_options([this](socket_t socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        m_State->Socket = socket;
    });
    // An idle connection would hold a worker, and hold up the end.
    m_State->Server.set_keep_alive_max_count(1).set_tcp_nodelay(true).set_payload_max_length(MaxBodyBytes);
}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(int port) {
    httplib::Server& server = m_State->Server;
    // Both ways of binding come down to one form, a port above 0 or -1 for failure.
    m_State->Port = port == 0 ? server.bind_to_any_port(Loopback) : server.bind_to_port(Loopback, port) ? port : -1;
    // The library's backlog is shorter than a client's burst of downloads.
    return m_State->Port > 0 && listen(m_State->Socket, SOMAXCONN) == 0;
}

int HttpServer::Port() const {
    return m_State->Port;
}

void HttpServer::Run(const Handler& handler) {
    WorkQueue queue;
    const auto serve = [&](const httplib::Request& http, httplib::Response& response) {
        const HttpRequest request{http.method, http.path, http.get_header_value("SESSIONID"), http.body};
        // The task refers to locals of this call, which live on because the worker waits here for
        // the result.
        const HttpReply reply = queue.RunAndWait([&] { return AnswerOrFail(handler, request); });
        response.status = reply.Status;
        response.set_content(reply.Body, reply.ContentType);
        if (!reply.Date.empty()) response.set_header("Date", reply.Date);
    };
    m_State->Server.Get(".*", serve).Post(".*", serve);

    // Leaving `Run` joins the watcher and then this thread, both before the queue that they were
    // declared after is destroyed.
    std::jthread listener([&] {
        m_State->Server.listen_after_bind();
        // Set before the queue closes, so that a watcher woken after that does not wait in `Stop`
        // for a server that has already run.
        m_State->Ended = true;
        queue.Close();
    });
    std::jthread signalWatcher([this] {
        const sigset_t signals = StopSignals();
        int received = 0;
        sigwait(&signals, &received);
        m_State->Stop();
    });
    queue.RunUntilClosed();
    // Frees the watcher when the listener has ended by itself.
    pthread_kill(signalWatcher.native_handle(), SIGINT);
}

} // namespace server
