/*
 * Registers the preset's fields for reflection, the private ramp lists included.
 */
#include "debug/playtesting/joystick_playtesting_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(JoystickPlaytestingData) {
    QUOR_FIELDS(Name, MinMaxScreenHeightClamp, Alpha, Size, NibSize, m_DistanceRamps, DistanceRampIndex, m_GestureRamps,
                GestureRampIndex);
}
