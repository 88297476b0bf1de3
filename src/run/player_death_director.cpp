#include "run/player_death_director.h"

#include "account/prefs/account_prefs.h"
#include "core/game_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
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
    // TODO(combat/abilities): let the revive consumable try first; `Used` ends here, and `AlreadyUsed` raises the
    // limit to ReviveLimitAfterConsumable. Until then the player holds none.
    const auto battle = Director::Get<AccountBattle>();
    const int revives = battle && battle->Result() ? battle->Result()->ReviveCount : 0;
    const bool canRevive = revives < ReviveLimitWithoutConsumable;
    GameUtil::OpenBattleCompleteMenu(false, canRevive);
}

bool PlayerShouldBeDead::Evaluate(const Ref<ActParams>&) {
    const auto battle = Director::Get<AccountBattle>();
    return AccountPrefs::Resumed() && battle && battle->Result() && battle->Result()->PlayerHpPercent <= 0;
}
