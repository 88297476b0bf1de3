#pragma once

#include "ui/popups/system_menu_base.h"

class SplashScreenPlaylist;
namespace engine {
class Canvas;
}

/// Covers the screen, above every menu, with the panels of a playlist. The last panel stays until `Hide`.
class SplashScreenPlayer : public SystemMenuBase {
    QUOR_TYPE(SplashScreenPlayer);

public:
    static constexpr int SortOrder = 6000;

    /// Empty when there is none.
    static Ref<SplashScreenPlayer> Instance() { return s_Instance; }
    /// The cover is fading in or out. This says nothing of the playlist.
    static bool IsPlaying() { return s_Instance && s_Instance->IsAnimating(); }

    void PlayTransition() { PlayList(m_TransitionPlaylist); }
    void PlayReboot() { PlayList(m_RebootPlaylist); }
    /// While another playlist is being played, this one is dropped.
    void PlayList(const Ref<SplashScreenPlaylist>& playlist);
    void Hide();

private:
    struct PlayerContext {
        Ref<SplashScreenPlaylist> Playlist;
        RoutineHandle Run;
    };

    void OnAwake() override;
    void OnClosed() override;
    void OnDestroy() override;

    Routine Play(Ref<SplashScreenPlaylist> playlist);
    void DestroyPanel() const;

    static inline constinit Weak<SplashScreenPlayer> s_Instance;

    Ref<engine::Canvas> m_LoadingCanvas;
    Ref<engine::Transform> m_BackgroundParent;
    Ref<SplashScreenPlaylist> m_RebootPlaylist;
    Ref<SplashScreenPlaylist> m_TransitionPlaylist;
    /// Counts only while its routine runs.
    PlayerContext m_Context;
};
