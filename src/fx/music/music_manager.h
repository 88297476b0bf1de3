#pragma once

#include "content/bundles/bundle_handles.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director_marks.h"
#include "core/time/updatable.h"
#include "fx/music/layered_music.h"
#include "fx/music/music_behaviour.h"
#include "rooms/room_controllable.h"
#include "run/battle_message.h"

class GameMenu;

/// Plays the music of one state at a time, and short clips over it. Both are loaded by name from the content. In a
/// battle it takes part in the rooms: each room's music follows its type, and a room's setup waits for it to load.
class MusicManager : public IDirector, public IUpdatable, public ILoadingDirector, public IRoomControllable {
public:
    using MusicState = ::MusicState;

    /// Throws before the first in-game state.
    static Ref<MusicManager> Instance();

    /// With no name, one of the state's is picked. Asking for the present state does nothing, whatever the name.
    void RequestState(MusicState state, std::string sourceName = {});
    void PlayOneShot(const std::string& sourceName);
    void Pause();
    void UnPause();
    void ChangeBigBossMusicLayer(MusicSourceBigBoss::LayerState state);
    std::string GetActiveMusicString() const;

    static void Log(std::string_view message);
    static void DevException(std::string_view message);

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    bool IsLoadingDone() override { return !m_Handle || m_Handle->IsDone(); }

    bool IsSetupComplete() const override { return !m_Handle || m_Handle->IsDone(); }
    void RoomSetup() override {}
    /// Mini-boss music in a mini-boss room, the big boss's in a boss room, and battle music in any other.
    void RoomPre() override;

private:
    std::string GetSourceToUse() const;
    void ReleaseMusic();
    void AbandonMusic();
    void StartLoadedMusic();
    void StartLoadedOneShot();

    void OnRoomState(const BattleMessage::RoomStateChangedData& change);
    void OnPopupOpened(GameMenu& menu);
    void OnPopupClosed(GameMenu& menu);

    Ref<MusicBehaviour> m_Behaviour;
    MusicState m_State = MusicState::None;
    Ref<MusicSource> m_CurrentSource;
    Ref<engine::AudioClip> m_CurrentOneShot;
    Ref<BundleAssetHandle<MusicSource>> m_Handle;
    Ref<BundleAssetHandle<engine::AudioClip>> m_OneShotHandle;
    bool m_ActiveOneShotSource = false;
    MessageSubscriptions m_Subscriptions;
};
