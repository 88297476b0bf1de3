#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

/// An HTTP host on a free loopback port that answers every request with a status line, headers without a length,
/// and then a body without end, until the client hangs up or the host is destroyed. What a hostile content host
/// does that `ScriptedServer`, which sends whole replies, cannot.
class EndlessHost {
public:
    EndlessHost();
    ~EndlessHost();
    EndlessHost(const EndlessHost&) = delete;
    EndlessHost& operator=(const EndlessHost&) = delete;

    /// Such as "http://127.0.0.1:40123", followed by `path`.
    std::string Url(const std::string& path = {}) const;
    /// Body bytes written so far, over all requests.
    uint64_t SentBytes() const { return m_Sent; }

private:
    void Serve();
    void Answer(int client);

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stopping = false;
    std::atomic<uint64_t> m_Sent = 0;
    std::thread m_Thread;
};
