/*
 * Forwards both questions to InterceptInputBehaviour, whose static state holds the answer for the
 * whole game.
 */
#include "ui/util/ignore_input.h"

#include "ui/util/input_behaviours.h"

namespace GameUtil {

bool IgnoreInput() {
    return Core::UI::InterceptInputBehaviour::IgnoreInput();
}

bool IgnoreInput(Vector2 screenPosition) {
    return Core::UI::InterceptInputBehaviour::IgnoreInput(screenPosition);
}

} // namespace GameUtil
