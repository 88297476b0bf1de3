#pragma once

#include <cstdint>

#include "analytics/model/analytic_event.h"
#include "run/battle_message.h"

class BattleContext;

namespace Analytics::Events {

/// "chapter_started": the chapter, the account's runs of it, the loadout, and the hero's stats at the start.
class ChapterStartedEvent : public Core::AnalyticEvent {
public:
    /// Throws without the main player, whose stats it reports.
    explicit ChapterStartedEvent(const BattleContext& battleContext);
};

/// What "room_ended" is made from, beside the run's stored state.
struct RoomEndedEventArg {
    BattleMessage::RoomStateChangedData RoomState;
    /// Elapsed battle milliseconds when the room became active.
    int64_t RoomStartTime = 0;
    /// Bytes of memory in use then, and now.
    int64_t RoomStartMemory = 0;
    int64_t TotalAllocatedMemory = 0;
    bool PuzzleAttemptedBeforeExpiry = false;
    /// The run, where it is no longer the account's: a finished run hands over its context before its end is told.
    Ref<BattleContext> Context;
};

/// "room_ended": how the room went, and the hero at its end. Without a run it carries no attributes.
class RoomEndedEvent : public Core::AnalyticEvent {
public:
    explicit RoomEndedEvent(const RoomEndedEventArg& arg);
};

} // namespace Analytics::Events

/// Groups of attributes that several events share.
namespace AnalyticCommon {

/// The main player's twelve core stats. Throws without the main player.
void AddPlayerStats(Analytics::Core::AnalyticEvent& event);
void AddInventoryProperties(Analytics::Core::AnalyticEvent& event);
/// "puzzle_status" and "puzzle_time_left" of the room's puzzle chest.
void AddPuzzle(bool puzzleAttemptedBeforeExpiry, Analytics::Core::AnalyticEvent& analytic);
/// The six drop counts of the room's banked loot.
void AddRoomRewards(std::string_view roomID, Analytics::Core::AnalyticEvent& event);

} // namespace AnalyticCommon
