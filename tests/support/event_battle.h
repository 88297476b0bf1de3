#pragma once

#include <string>

#include "run/battle_context.h"

namespace test {

/// The context of a run of an event's chapter, with the account's loadout, for routing a run's messages to the
/// event's components without playing the run. The account must exist.
Ref<BattleContext> EventBattleContext(std::string eventID, std::string chapterID = "Chapter01");

} // namespace test
