#pragma once

#include <optional>
#include <vector>

#include "combat/stats/gesture.h"
#include "engine/base/math.h"

/// A record of the last few touches, point by point, for the swipe overlay. It runs in every build and changes
/// nothing in play.
class SwipeDebugData {
public:
    static constexpr int MAX_GESTURES = 4;

    struct Point {
        Vector2 position{0, 0};
        /// Its index within its gesture.
        int frame = 0;
        /// The slot it was recorded in.
        int gesture = 0;
        /// Real seconds since start-up.
        float timeStamp = 0;
    };
    struct GestureData {
        std::vector<Point> points;
        Gesture gesture = Gesture::None;

        /// From the first point to the last; 0 without points.
        float GetDuration() const { return points.empty() ? 0 : points.back().timeStamp - points.front().timeStamp; }
        /// In screen pixels; zero without points.
        Vector2 GetVector() const {
            return points.empty() ? Vector2{0, 0} : points.back().position - points.front().position;
        }
    };

    static void Add(Vector2 position);
    /// Closes the slot being recorded with that gesture, and starts the next one afresh.
    static void EndGesture(Gesture gesture);
    /// The slots: the last three gestures and the one being recorded. Empty before the first point.
    static const std::vector<GestureData>& GetPoints();
    /// The slot being recorded.
    static int CurrentGesture() { return s_Gesture; }

private:
    static std::vector<GestureData>& Slots();

    static inline bool s_Started = false;
    static inline int s_Gesture = 0;
};
