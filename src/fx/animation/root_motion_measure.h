#pragma once

#include "engine/base/math.h"

/// How far and which way a clip's root-motion bone travels and turns over the whole clip, in the model's frame. A
/// clip without root motion leaves it as made: no travel forward and no turn about up.
struct RootMotionMeasure {
    Vector3 m_RootMotionDirection = engine::Axis::Forward;
    float m_RootMotionDistance = 0;
    Vector3 m_RootMotionAxis = engine::Axis::Up;
    float m_RootMotionAngle = 0;
};
