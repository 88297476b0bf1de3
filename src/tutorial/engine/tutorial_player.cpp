/*
 * Runs the tutorial's stages one after another in the late update. Game events only raise a flag
 * through TryPlay; the next late update then asks the manager for a stage, plays a copy of it if
 * it agrees, updates the copy until it is done, destroys it and looks again. Given tokens come in
 * as messages and either raise the flag or skip the playing stage. The game's player adds its own
 * events and ignores them until the state change has finished.
 */
#include "tutorial/engine/tutorial_player.h"

#include "core/time/chrono.h"
#include "engine/reflect/register.h"
#include "tutorial/engine/stage_base.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_message.h"
#include "tutorial/engine/tutorial_token.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(TutSuite::TutorialPlayer) {
    type.Abstract();
}
QUOR_REGISTER(QuorTutorialPlayer) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu | GameState::Battle});
}

namespace TutSuite {

bool TutorialPlayer::IsPlayingStage(const Ref<ITutorialToken>& token) const {
    return m_Stage && token && m_Stage->Token() == token;
}

void TutorialPlayer::TryPlay() {
    if (m_Active) m_Update = true;
}

void TutorialPlayer::PlayStage(const Ref<StageBase>& stage) {
    if (!m_Stage && stage) Play(stage);
}

void TutorialPlayer::OnCreate() {
    Message::RegisterAction(Message::Type::GiveToken, Bind(this, &TutorialPlayer::OnGiveToken));
    Chrono::RegisterLate(Ref<ILateUpdatable>(this), 0);
}

void TutorialPlayer::OnDestroy() {
    Message::DeregisterAction(Message::Type::GiveToken, Bind(this, &TutorialPlayer::OnGiveToken));
    Chrono::DeregisterLate(Ref<ILateUpdatable>(this));
    DropStage();
}

void TutorialPlayer::OnLateUpdate(double) {
    if (!m_Active) return;
    // The flag falls before the look, so a request raised during the look is kept for the next
    // late update.
    if (std::exchange(m_Update, false)) LookForStage();
    if (!m_Stage) return;
    m_Stage->Update();
    if (!m_Stage->IsDone()) return;
    // LookForStage returns while a stage is held, so the old one goes first. The new copy gets its
    // first Update in the next late update.
    DropStage();
    LookForStage();
}

void TutorialPlayer::LookForStage() {
    const Ref<TutorialManager> manager = Manager();
    if (m_Stage || !manager) return;
    const Ref<StageBase> definition = manager->RequestNextStage();
    // The manager returns the same stage until its token is owned, so without this test a stage
    // that gave up could start over in the same late update.
    if (!definition || m_GivenUp.contains(definition->Token()->ID())) return;
    if (definition->Peek())
        Play(definition);
    else
        m_Active = false;
}

void TutorialPlayer::Play(const Ref<StageBase>& definition) {
    // The definition may be asked for again, so the progress of this play is kept on a copy.
    m_Stage = Instantiate(definition);
    // The copy finds its token by the definition's name.
    m_Stage->SetName(definition->Name());
    m_Stage->Initialize();
}

void TutorialPlayer::DropStage() {
    // m_Stage is empty before Destroy runs, so whatever asks meanwhile finds no stage, and a
    // second call does nothing.
    const Ref<StageBase> stage = std::exchange(m_Stage, nullptr);
    if (!stage) return;
    if (stage->IsGivenUp()) m_GivenUp.insert(stage->Token()->ID());
    Destroy(stage);
}

void TutorialPlayer::OnGiveToken(const GiveTokenData& given) {
    // With nothing playing, the new token may free a stage that requires it. With a stage playing,
    // the late update looks again by itself once that stage is done.
    if (!m_Stage) {
        TryPlay();
        return;
    }
    if (!given.Interrupt()) return;
    const Ref<ITutorialToken> playing = m_Stage->Token();
    for (const Ref<ITutorialToken>& token : given.GetTokens()) {
        // The late update finds the skipped stage done, drops it and looks for the next.
        if (token->ID() == playing->ID()) m_Stage->Skip();
    }
}

} // namespace TutSuite

Ref<TutSuite::TutorialManager> QuorTutorialPlayer::Manager() const {
    return Director::Get<QuorTutorialManager>();
}

void QuorTutorialPlayer::OnCreate() {
    TutorialPlayer::OnCreate();
    using Self = QuorTutorialPlayer;
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &Self::OnStateChangeFinish));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Opened, Bind(this, &Self::OnMenuOpened));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &Self::OnRoomStateChanged));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::UltimateIsFilled, Bind(this, &Self::OnUltimateIsFilled));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::OnNpcReached, Bind(this, &Self::OnNpcReached));
}

void QuorTutorialPlayer::OnDestroy() {
    m_Subscriptions.Clear();
    TutorialPlayer::OnDestroy();
}

void QuorTutorialPlayer::OnStateChangeFinish(const GameStateMessage::StateChange&) {
    m_TransitionFinished = true;
    TryPlay();
}

void QuorTutorialPlayer::OnMenuOpened(const Ref<GameMenu>&) {
    TryPlayAfterTransition();
}

void QuorTutorialPlayer::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Active) TryPlayAfterTransition();
}

void QuorTutorialPlayer::OnUltimateIsFilled(const BattleMessage::UltimateFilledData&) {
    TryPlayAfterTransition();
}

void QuorTutorialPlayer::OnNpcReached(const BattleMessage::NpcReachedData&) {
    TryPlayAfterTransition();
}

void QuorTutorialPlayer::TryPlayAfterTransition() {
    // Nothing is lost by ignoring an earlier event, because OnStateChangeFinish asks for a look
    // itself. OnGiveToken calls TryPlay directly and does not wait for the transition.
    if (m_TransitionFinished) TryPlay();
}
