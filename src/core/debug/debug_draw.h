#pragma once

#include "core/options/debug_option.h"
#include "engine/base/color.h"
#include "engine/base/math.h"

/// Outlines for developers, made of the engine's debug lines. Durations are in seconds, and 0 is one frame. A 2D point
/// lies in the ground plane at the given height. The forms that take an option draw only while it is on; with it off
/// they cost the option's check, and leave the points unmade.
namespace Core::DebugUtil {

void DrawLine(Vector3 p1, Vector3 p2, Color color, float duration = 0);

/// An octahedron, `size` across.
void DrawBox(Vector3 center, Color color, float size, float duration = 0);
void DrawSquare(Vector3 center, float halfWidth, Color color, float duration = 0);
void DrawRect(Vector3 center, float halfWidth, float halfLength, Color color, float duration = 0);
/// `origin` is the middle of the rear edge, and `direction` a unit vector.
void DrawRect(Vector3 origin, Vector3 direction, float length, float width, Color color, float duration = 0);
void DrawRect(Vector3 origin, Vector3 direction, Vector3 normal, float length, float width, Color color,
              float duration = 0);

inline void DrawRay(const DebugOption& option, Vector3 start, Vector3 direction, Color color, float duration = 0) {
    if (option.IsSet()) [[unlikely]]
        DrawLine(start, start + direction, color, duration);
}
void DrawRay2(Vector2 start, Vector2 direction, float height, Color color, float duration = 0);
void DrawLine2(Vector2 p1, Vector2 p2, float height, Color color, float duration = 0);
inline void DrawLine2(const DebugOption& option, Vector2 p1, Vector2 p2, float height, Color color,
                      float duration = 0) {
    if (option.IsSet()) [[unlikely]]
        DrawLine2(p1, p2, height, color, duration);
}
inline void DrawLine2(const DebugOption& option, Vector3 p1, Vector3 p2, Color color, float duration = 0) {
    if (option.IsSet()) [[unlikely]]
        DrawLine(p1, p2, color, duration);
}

void DrawCircle(Vector3 center, Vector3 normal, float radius, Color color, float duration = 0);
void DrawCircle(Vector3 center, float radius, Color color, float duration = 0);
inline void DrawCircle(const DebugOption& option, Vector3 center, float radius, Color color, float duration = 0) {
    if (option.IsSet()) [[unlikely]]
        DrawCircle(center, radius, color, duration);
}
void DrawCircle2(Vector2 center, float height, float radius, Color color, float duration = 0);

/// A sector centred on `forward`, whose length is the radius. The angle's sign makes no difference.
void DrawArc(Vector3 center, Vector3 up, Vector3 forward, float degrees, Color color, float duration = 0);
void DrawArc2(Vector2 center, Vector2 forward, float degrees, float height, Color color, float duration = 0);

void DrawCapsule(Vector3 p1, Vector3 p2, float radius, Color color, float duration = 0);
void DrawCapsule(Vector3 p1, Vector3 p2, Vector3 up, float radius, Color color, float duration = 0);
void DrawCapsule(Vector3 p1, Vector3 direction, float length, float radius, Color color, float duration = 0);
void DrawCapsule2(Vector2 p1, Vector2 p2, float height, float radius, Color color, float duration = 0);
void DrawCapsule2(Vector2 p1, Vector2 direction, float height, float length, float radius, Color color,
                  float duration = 0);

/// These draw just in front of the main camera, and nothing when there is none.
void DrawLineScreenSpace(Vector2 p1, Vector2 p2, Color color, float duration = 0);
void DrawRectScreenSpace(const Rect& rect, Color color, float duration = 0);

} // namespace Core::DebugUtil
