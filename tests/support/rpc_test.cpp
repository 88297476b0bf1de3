/*
 * Sets the clock and the stored settings first, and then starts Chrono, the reachability service
 * and the RPC service, which is pointed at the scripted server. A test queues answers, makes its
 * calls, settles, and reads what arrived.
 */
#include "support/rpc_test.h"

#include "core/time/chrono.h"
#include "engine/scene/time.h"
#include "engine/storage/crypto.h"
#include "engine/storage/settings.h"
#include "network/internet_reachability_director.h"

RpcTest::RpcTest() {
    engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(StartTime)));
    engine::Settings::Set("preSessionKey", PreSessionKey);
    engine::Settings::Set("iv", engine::ToBase64(engine::AsBytes("fedcba9876543210")));
    Chrono::Initialize();
    Director::Create<Core::InternetReachabilityDirector>();
    RPC::Service::Initialize(m_Server.Url("/rpc//"), false);
}

void RpcTest::Settle() {
    ASSERT_TRUE(StepUntil([] { return !Service().ProcessingRequests(); }));
}

void RpcTest::Answer(std::string body) {
    m_Server.Enqueue({.Body = std::move(body), .Headers = {{"Date", StartDate}}});
}

// Copies the bodies in the order of the server's request list.
std::vector<std::string> RpcTest::Bodies() const {
    std::vector<std::string> bodies;
    for (const ScriptedServer::Request& request : m_Server.Requests()) bodies.push_back(request.Body);
    return bodies;
}
