#pragma once

#include <optional>
#include <string>

#include "engine/base/ref.h"

class RoomLayoutData;

namespace Rooms::RoomValidationUtility {

/// Whether the layout's room items cost no more than its budget, which depends on whether its encounters have waves.
/// `error` names the layout and both figures when they do; a missing layout is an argument error.
bool Validate(const RoomLayoutData* layout, float& cost, int& budget, std::optional<std::string>& error);
/// The costs of all rooms; there is nothing to report.
std::optional<std::string> ValidateRoomCosts();

} // namespace Rooms::RoomValidationUtility
