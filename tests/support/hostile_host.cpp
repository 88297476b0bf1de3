/*
 * Plays a web server on loopback whose response never finishes, for clients that must cope with an
 * endless body. One thread accepts a connection, answers it until the client leaves or the host is
 * stopped, and only then takes the next.
 */
#include "support/hostile_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <vector>

EndlessHost::EndlessHost() {
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
    // reads back for Url.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_Listener, 8) != 0 || getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("The endless host cannot listen on loopback");
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

EndlessHost::~EndlessHost() {
    // The thread still uses the listener, so the flag comes first, then the join, and the close
    // last.
    m_Stopping = true;
    m_Thread.join();
    close(m_Listener);
}

std::string EndlessHost::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void EndlessHost::Serve() {
    while (!m_Stopping) {
        pollfd waiting{m_Listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0) continue;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

void EndlessHost::Answer(int client) {
    // The request is read only so far as to know that one came.
    char request[4096];
    if (recv(client, request, sizeof(request), 0) <= 0) return;
    // With no Content-Length, the body ends only when the connection closes, so the client cannot
    // tell its size beforehand.
    constexpr std::string_view head =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    if (send(client, head.data(), head.size(), MSG_NOSIGNAL) < 0) return;
    const std::vector<char> chunk(64 << 10, 'x');
    while (!m_Stopping) {
        pollfd writable{client, POLLOUT, 0};
        if (poll(&writable, 1, 20) <= 0) continue;
        // MSG_NOSIGNAL turns a vanished client into an error result; otherwise SIGPIPE could end
        // the whole test process.
        const ssize_t sent = send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        m_Sent += static_cast<uint64_t>(sent);
    }
}
