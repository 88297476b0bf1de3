#pragma once

#include <string>

class SORoomItemSkin;

/// Checks a skin's model art against each model's art budget, for a developer's warning before a room is built.
namespace RoomItemSkinValidationUtil {

/// True when the report is not empty: models without art or without a budget, art that two models share, and the
/// first limit that each piece of art exceeds.
bool IsInvalid(const SORoomItemSkin& skin, std::string& errorInfo);

} // namespace RoomItemSkinValidationUtil
