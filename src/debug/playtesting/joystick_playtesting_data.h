#pragma once

#include <string>
#include <vector>

#include "combat/player/movement_stick.h"

/// One preset of the movement stick that play-testers switch between.
class JoystickPlaytestingData {
    QUOR_TYPE(JoystickPlaytestingData);

public:
    std::string Name;
    /// Percent of the screen's height.
    MinMax MinMaxScreenHeightClamp{0, 0};
    float Alpha = 1;
    /// Base diameter, mm.
    float Size = 50;
    /// Nib diameter, mm.
    float NibSize = 25;
    int DistanceRampIndex = 0;
    int GestureRampIndex = 0;

private:
    // Kept with the preset for the designers; applying it does not read them.
    std::vector<MovementStick::NamedCurve> m_DistanceRamps{MovementStick::NamedCurve{}};
    std::vector<MovementStick::NamedCurve> m_GestureRamps{MovementStick::NamedCurve{}};
};
