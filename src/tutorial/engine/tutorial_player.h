#pragma once

#include "core/messaging/message_subscriptions.h"
#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "engine/base/containers.h"
#include "run/battle_message.h"

class GameMenu;

namespace TutSuite {

class GiveTokenData;
class ITutorialToken;
class StageBase;
class TutorialManager;

/// Plays one stage copy at a time, in the late update, and asks its manager for the next one when told to. Once a
/// stage refuses to play, it plays nothing more.
class TutorialPlayer : public IDirector, public ILateUpdatable {
public:
    const Ref<StageBase>& CurrentStage() const { return m_Stage; }
    bool IsPlaying() const { return static_cast<bool>(m_Stage); }
    bool IsPlayingStage(const Ref<ITutorialToken>& token) const;
    /// Looks for a stage in the next late update.
    void TryPlay();
    /// Plays a copy of this stage at once, whatever the manager would choose, unless one plays already.
    void PlayStage(const Ref<StageBase>& stage);

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate(double deltaTime) override;

protected:
    /// The manager that chooses; empty when there is none.
    virtual Ref<TutorialManager> Manager() const = 0;

private:
    void LookForStage();
    void Play(const Ref<StageBase>& definition);
    void DropStage();
    void OnGiveToken(const GiveTokenData& given);

    Ref<StageBase> m_Stage;
    /// Stages that gave up in this player's life: they wait for the next.
    OrderedSet<std::string> m_GivenUp;
    bool m_Update = false;
    bool m_Active = true;
};

} // namespace TutSuite

/// The tutorial player of the hub and of a battle: it looks for a stage once the state has been entered, and again
/// when a menu opens, a room becomes active, the ultimate fills or an NPC is reached.
class QuorTutorialPlayer : public TutSuite::TutorialPlayer {
public:
    bool IsTransitionFinished() const { return m_TransitionFinished; }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    Ref<TutSuite::TutorialManager> Manager() const override;

private:
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    void OnMenuOpened(const Ref<GameMenu>& menu);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnUltimateIsFilled(const BattleMessage::UltimateFilledData& data);
    void OnNpcReached(const BattleMessage::NpcReachedData& data);
    void TryPlayAfterTransition();

    MessageSubscriptions m_Subscriptions;
    bool m_TransitionFinished = false;
};
