#pragma once

#include "apps/server/command.h"

namespace server {

/// The account's events as a login reply gives them. Like every events message, it starts the personal events whose
/// triggers hold and settles the events that ended.
Json EventsForLogin(const World& world, Account& account);

} // namespace server
