#pragma once

#include "engine/base/math.h"

/// How far and which way a clip's root-motion bone travels and turns over the whole clip, in the model's frame. A
/// clip without root motion leaves it as made: no travel forward and no turn about up.
struct RootMotionMeasure {
    Vector3 Direction = engine::Axis::Forward;
    float Distance = 0;
    Vector3 Axis = engine::Axis::Up;
    float Angle = 0;
};
