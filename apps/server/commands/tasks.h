#pragma once

#include "apps/server/command.h"

namespace server {

/// Turns the account's tasks to their current periods, and gives the task map of a login reply.
Json TasksForLogin(const World& world, Account& account);
/// The achievement state of a login reply.
Json AchievementsForLogin(const Account& account);

} // namespace server
