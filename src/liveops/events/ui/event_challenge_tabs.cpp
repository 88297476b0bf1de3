/*
 * Works out, without touching any UI object, how schedules are dealt into rows of tabs and whether
 * a tab lies before, at or after the current position.
 */
#include "liveops/events/ui/event_challenge_tabs.h"

#include <algorithm>
#include <cmath>

EventChallengeTabLayout EventChallengeTabLayout::Make(int32_t schedules, int32_t maxPerRow) {
    EventChallengeTabLayout layout;
    if (schedules <= 0 || maxPerRow <= 0) return layout;
    layout.PerRow = schedules > maxPerRow ? schedules / 2 : schedules;
    // The quotient is first rounded to two decimals, and taken a hundredth up when it lay above that.
    const double quotient = static_cast<double>(schedules) / maxPerRow;
    double rounded = std::round(quotient * 100) / 100;
    if (quotient > rounded) rounded += 0.01;
    // The tiny subtraction keeps a whole quotient with a rounding error from gaining a row.
    const auto rows = static_cast<int32_t>(std::ceil(rounded - 1e-9));
    int32_t dealt = 0;
    for (int32_t row = 0; row < rows; ++row) {
        const bool last = row == rows - 1;
        // With 9 schedules and at most 7 per row, PerRow is 9 / 2 = 4 and there are two rows,
        // which get 4 and 5.
        const int32_t count = last ? schedules - dealt : std::min(layout.PerRow, schedules - dealt);
        layout.Rows.push_back({dealt, count});
        dealt += count;
    }
    return layout;
}

EventChallengeTabState TabStateOf(int32_t position, int32_t current) {
    if (current < 0 || position > current) return EventChallengeTabState::Future;
    return position < current ? EventChallengeTabState::Previous : EventChallengeTabState::Current;
}
