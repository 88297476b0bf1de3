#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"
#include "network/rpc/service.h"
#include "support/engine_test.h"
#include "support/scripted_server.h"

/// The fixture of tests that talk to a game server: the real transport, without encryption at first, pointed at a
/// scripted server. The device's clock starts at `StartTime`.
class RpcTest : public EngineTest {
protected:
    static constexpr int64_t StartTime = 1'700'000'000;
    static constexpr const char* StartDate = "Tue, 14 Nov 2023 22:13:20 GMT";
    static constexpr const char* PreSessionKey = "0123456789abcdef";
    static constexpr const char* SessionID = "session-1234";
    static constexpr const char* SessionKey = "a-session-key-of-some-length";
    static constexpr int64_t SessionTimestamp = 100;

    RpcTest();

    static RPC::Service& Service() { return *RPC::Service::Instance(); }
    static void StartSession() { Service().StartSession(SessionID, SessionKey, SessionTimestamp); }
    /// Steps frames until the transport has nothing left to do.
    static void Settle();

    /// Queues a reply with this body, dated `StartDate`.
    void Answer(std::string body = R"({"payload":{}})");
    /// The bodies that the server has received.
    std::vector<std::string> Bodies() const;

    ScriptedServer m_Server;
};
