#pragma once

#include <cstdint>
#include <vector>

/// How the challenges popup deals an event's schedules into rows of tabs.
struct EventChallengeTabLayout {
    /// One row's share: its first schedule's position and how many it shows.
    struct Row {
        int32_t Offset = 0;
        int32_t Count = 0;
        bool operator==(const Row&) const = default;
    };

    /// Tabs per row: half the schedules when there are more than `maxPerRow`, else all of them.
    int32_t PerRow = 0;
    /// Row widgets made; the last takes what the others leave, and a row with nothing to show stays empty.
    std::vector<Row> Rows;

    /// For `schedules` schedules with at most `maxPerRow` tabs to a row: as many rows as the quotient rounded up (at
    /// two decimals first), so 7 of 7 make one row and 8 to 14 make two.
    static EventChallengeTabLayout Make(int32_t schedules, int32_t maxPerRow);
    /// The spacers between the rows.
    int32_t Spacers() const { return Rows.size() > 1 ? static_cast<int32_t>(Rows.size()) - 1 : 0; }
};

/// Where a tab stands against the schedule reached last.
enum class EventChallengeTabState { Previous = 0, Current = 1, Future = 2 };

/// `current` is the position of the last schedule reached, or -1 before the first: then every tab is in the future.
EventChallengeTabState TabStateOf(int32_t position, int32_t current);
