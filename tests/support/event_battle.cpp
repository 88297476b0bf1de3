/*
 * Builds an event's battle context; CreateEvent takes the chapter before the event.
 */
#include "support/event_battle.h"

namespace test {

Ref<BattleContext> EventBattleContext(std::string eventID, std::string chapterID) {
    return BattleContext::CreateEvent(Loadout::CreateForBattle(), std::move(chapterID), std::move(eventID), "", "");
}

} // namespace test
