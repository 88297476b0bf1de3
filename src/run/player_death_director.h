#pragma once

#include "act/graph/act_condition.h"
#include "core/services/director_marks.h"
#include "run/battle_message.h"

/// Decides what a death in a room leads to: a revive by a consumable, or the battle-complete menu, which offers a
/// revive while the run has one left. Lives for one Battle or Sandbox state.
class PlayerDeathDirector : public IDirector {
    QUOR_TYPE(PlayerDeathDirector);

public:
    /// How many revives the menu may still offer after a consumable's attempt ended in `None` or `AlreadyUsed`.
    static constexpr int ReviveLimitWithoutConsumable = 1;
    static constexpr int ReviveLimitAfterConsumable = 2;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnRoomEvent(const BattleMessage::RoomEventData& data);
};

/// Holds when a run that was resumed from storage was saved with the player dead, so the player dies again instead of
/// coming back with health.
class PlayerShouldBeDead : public ActCondition {
    QUOR_TYPE(PlayerShouldBeDead);

public:
    bool Evaluate(const Ref<ActParams>& params) override;
    std::string ToString() const override { return "PlayerShouldBeDead()"; }
};
