#pragma once

#include "apps/server/command.h"

namespace server {

/// The account's events as a login reply gives them. Like every events message, it starts the personal events whose
/// triggers hold and settles the events that ended.
Json EventsForLogin(const World& world, Account& account);

/// The events that the account holds at `now` in their Main or Post phase and that carry the component.
std::vector<std::string> RunningEventsWithComponent(Account& account, int64_t now, std::string_view componentID);
/// Ends the event for the account at `now`; once ended, it keeps its first moment of ending.
void ExpireEvent(Account& account, const std::string& eventID, int64_t now);

} // namespace server
