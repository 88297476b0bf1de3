/*
 * Checks how challenge schedules are laid out as rows of tabs, and how each tab is classed against
 * the last schedule reached. Both rules are called as plain functions, without any menu.
 */
#include <gtest/gtest.h>

#include "liveops/events/ui/event_challenge_tabs.h"

namespace {

using Row = EventChallengeTabLayout::Row;

TEST(EventChallengeTabsTest, SchedulesAreDealtIntoRowsOfTabs) {
    const struct {
        int32_t Schedules;
        int32_t PerRow;
        std::vector<Row> Rows;
        int32_t Spacers;
    } cases[] = {
        {5, 5, {{0, 5}}, 0},
        {7, 7, {{0, 7}}, 0},
        {8, 4, {{0, 4}, {4, 4}}, 1},
        {10, 5, {{0, 5}, {5, 5}}, 1},
        // Three rows of eight: the third has nothing left to show.
        {16, 8, {{0, 8}, {8, 8}, {16, 0}}, 2},
        {0, 0, {}, 0},
    };
    for (const auto& [schedules, perRow, rows, spacers] : cases) {
        SCOPED_TRACE(schedules);
        // Seven is the most that fits in a single row, so 8 schedules become two rows of 4.
        // Spacers go between rows, one fewer than there are rows.
        const EventChallengeTabLayout layout = EventChallengeTabLayout::Make(schedules, 7);
        EXPECT_EQ(layout.PerRow, perRow);
        EXPECT_EQ(layout.Rows, rows);
        EXPECT_EQ(layout.Spacers(), spacers);
    }
}

TEST(EventChallengeTabsTest, TabsBeforeTheLastScheduleReachedAreBehindIt) {
    using enum EventChallengeTabState;
    // Schedules 0 to 4 of 10 reached.
    for (int32_t tab = 0; tab < 10; ++tab)
        EXPECT_EQ(TabStateOf(tab, 4), tab < 4 ? Previous : tab == 4 ? Current : Future) << tab;
    EXPECT_EQ(TabStateOf(9, 9), Current);
    // An index of -1 means that no schedule has been reached, so even the first tab lies ahead.
    EXPECT_EQ(TabStateOf(0, -1), Future);
}

} // namespace
