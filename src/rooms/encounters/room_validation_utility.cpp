/*
 * Compares a layout's item cost with its budget and words the error when the budget is exceeded.
 */
#include "rooms/encounters/room_validation_utility.h"

#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "rooms/encounters/room_layout_data.h"

namespace Rooms::RoomValidationUtility {

bool Validate(const RoomLayoutData* layout, float& cost, int& budget, std::optional<std::string>& error) {
    if (!layout) throw engine::ArgumentNullException("layout");
    // Cost and budget are filled in before the verdict, so callers get both whether the layout
    // passes or not.
    cost = layout->CalculateRoomItemCost();
    budget = layout->GetEncounterSettings().GetRoomItemBudget();
    error.reset();
    // The tolerance absorbs float rounding; a cost equal to the budget passes.
    if (cost - static_cast<float>(budget) < Core::Util::EPSILON) return true;
    error = Format("Layout '{0}' has total Room Items Cost ({1:F1}) which exceeds Budget ({2:F1})", layout->Name(),
                   cost, static_cast<float>(budget));
    return false;
}

std::optional<std::string> ValidateRoomCosts() {
    return std::nullopt;
}

} // namespace Rooms::RoomValidationUtility
