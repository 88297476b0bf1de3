#pragma once

#include <string>

#include "support/scripted_server.h"

namespace test {

/// Passes a request that a `ScriptedServer` received on to the server at `url`, and gives its reply. This puts a test
/// between a client and a real backend. It may be called on any thread.
ScriptedServer::Reply Relay(const ScriptedServer::Request& request, const std::string& url);

} // namespace test
