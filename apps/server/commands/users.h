#pragma once

#include "apps/server/command.h"

namespace server {

/// Makes an account with the starting inventory of its variant. The caller stores it.
Account NewAccount(const World& world, bool isTavorin);

} // namespace server
