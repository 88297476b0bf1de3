#pragma once

#include "run/battle_message.h"

class MobData;

/// May change the rolled loot of a killed mob before the run stores it.
class IMobLootModifier : public virtual Object {
public:
    virtual void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) = 0;
    virtual void OnUnitKilled(Inventory& loot, const MobData& unitKilled) = 0;
};
