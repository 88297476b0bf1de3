#pragma once

#include <string>
#include <string_view>

#include "apps/server/command.h"

namespace server {

/// Answers one enciphered message of the game protocol, in one transaction. Whatever is wrong with the message gives
/// an error reply; only a failure of the server itself throws. `sessionID` is empty outside a session.
std::string AnswerMessage(const World& world, std::string_view body, std::string_view sessionID);

} // namespace server
