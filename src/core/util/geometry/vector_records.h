#pragma once

#include "engine/base/math.h"

/// A 3-vector that is written field by field.
struct Triple {
    float a = 0;
    float b = 0;
    float c = 0;

    Triple() = default;
    explicit Triple(Vector3 v) : a(v.x), b(v.y), c(v.z) {}
    Vector3 ToVector() const { return {a, b, c}; }
};

namespace Core {

/// A 2-vector that is written field by field.
struct Double {
    float a = 0;
    float b = 0;

    Double() = default;
    explicit Double(Vector2 v) : a(v.x), b(v.y) {}
    Vector2 ToVector() const { return {a, b}; }
};

} // namespace Core
