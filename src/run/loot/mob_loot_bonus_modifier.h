#pragma once

#include "run/loot/mob_loot_modifier.h"

/// Adds the items of extra dispensers to a killed mob's loot while a live event with a loot-bonus component is in its
/// main phase. Holds no state: every kill reads the current events.
class MobLootBonusModifier : public IMobLootModifier {
public:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData&) override {}
    void OnUnitKilled(Inventory& loot, const MobData& unitKilled) override;
};
