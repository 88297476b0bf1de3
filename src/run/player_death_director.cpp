/*
 * Handles a player's death in a room, and tests whether a resumed run was saved with the player
 * dead. The death event goes to the revive consumable first; if that does not revive, the run's
 * revive count is compared with a limit and the battle-complete menu opens with or without a
 * revive on offer. Both classes read the run's result through AccountBattle.
 */
#include "run/player_death_director.h"

#include "account/prefs/account_prefs.h"
#include "combat/abilities/upgrades/event_upgrades.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_REGISTER(PlayerDeathDirector) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

QUOR_REGISTER(PlayerShouldBeDead) {}

void PlayerDeathDirector::OnCreate() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomEvent, Bind(this, &PlayerDeathDirector::OnRoomEvent));
}

void PlayerDeathDirector::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomEvent, Bind(this, &PlayerDeathDirector::OnRoomEvent));
}

void PlayerDeathDirector::OnRoomEvent(const BattleMessage::RoomEventData& data) {
    if (data.Event != RoomEvent::PlayerDeath) return;
    // The revive consumable tries first; once it has been used, one more revive may be offered.
    const SOAbilityReviveConsumable::State consumable = SOAbilityReviveConsumable::TryRevive();
    if (consumable == SOAbilityReviveConsumable::State::Used) return;
    const int limit = consumable == SOAbilityReviveConsumable::State::AlreadyUsed ? ReviveLimitAfterConsumable
                                                                                  : ReviveLimitWithoutConsumable;
    const auto battle = Director::Get<AccountBattle>();
    // Without a battle or a result the count is 0, so a revive is offered. After 1 revive, the
    // limit of 1 refuses another, while the limit of 2 that follows a used-up consumable still
    // allows it.
    const int revives = battle && battle->Result() ? battle->Result()->ReviveCount : 0;
    const bool canRevive = revives < limit;
    GameUtil::OpenBattleCompleteMenu(false, canRevive);
}

bool PlayerShouldBeDead::Evaluate(const Ref<ActParams>&) {
    const auto battle = Director::Get<AccountBattle>();
    return AccountPrefs::Resumed() && battle && battle->Result() && battle->Result()->PlayerHpPercent <= 0;
}
