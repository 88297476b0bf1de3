#pragma once

namespace RPC {
class RequestBase;
}

/// Logs why the request ended the session and tells the player. Confirming leads to the login that suits the cause.
void OpenSessionEndPopup(const RPC::RequestBase& request);
