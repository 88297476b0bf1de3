/*
 * Shows a playlist by instantiating its panels one at a time under a common parent, each replacing
 * the one before once that has finished. `PlayList` opens the cover and starts the routine. `Hide`
 * only asks for the close; the canvas, the panel and the routine go in `OnClosed`.
 */
#include "app/loading/splash_screen_player.h"

#include "app/loading/splash_screen_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(SplashScreenPlayer) {
    QUOR_FIELDS(m_LoadingCanvas, m_BackgroundParent, m_RebootPlaylist, m_TransitionPlaylist);
}

namespace {

template <class... Pieces>
void Log(const Pieces&... pieces) {
    Core::DebugUtil::Log("[SplashScreenPlayer] ", pieces...);
}

} // namespace

void SplashScreenPlayer::OnAwake() {
    s_Instance = this;
    engine::KeepAcrossScenes(GetSceneObject());
    m_LoadingCanvas->SetSortOrder(SortOrder);
    m_LoadingCanvas->GetSceneObject()->SetActive(false);
}

void SplashScreenPlayer::OnDestroy() {
    // A newer player may have taken the slot, and the end of an older one must not empty it.
    if (s_Instance == this) s_Instance = nullptr;
}

void SplashScreenPlayer::PlayList(const Ref<SplashScreenPlaylist>& playlist) {
    if (!playlist) throw engine::ArgumentNullException("playlist");
    Log("Attempting to play list: ", playlist->Name());
    if (m_Context.Run) return Log("Already playing list: ", m_Context.Playlist->Name(), ", have to wait");

    Open();
    Log("Started playing list: ", playlist->Name());
    m_LoadingCanvas->GetSceneObject()->SetActive(true);
    m_Context = {playlist, StartRoutine(Play(playlist))};
}

Routine SplashScreenPlayer::Play(Ref<SplashScreenPlaylist> playlist) {
    // The loop walks a copy, so it does not depend on the asset's list staying unchanged during
    // the waits.
    for (const Ref<SplashScreenBehaviour>& screen : std::vector(playlist->Screens())) {
        DestroyPanel();
        const Ref<SplashScreenBehaviour> panel = Instantiate(screen, m_BackgroundParent);
        const auto rect = Cast<engine::RectTransform>(panel->GetTransform());
        // Anchors at opposite corners with no size delta stretch the panel over its whole parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        co_await WaitUntil([&] { return panel->IsFinished(); });
    }
}

void SplashScreenPlayer::Hide() {
    Log("Stopping the player");
    Close();
}

void SplashScreenPlayer::OnClosed() {
    m_LoadingCanvas->GetSceneObject()->SetActive(false);
    DestroyPanel();
    // The context is emptied as the routine is stopped, so the next `PlayList` does not find an
    // old run.
    std::exchange(m_Context, {}).Run.Stop();
}

void SplashScreenPlayer::DestroyPanel() const {
    // A panel that was replaced in this frame is still a child, so the first child may not be the one on screen.
    for (const Ref<engine::Transform>& panel : m_BackgroundParent->Children()) Destroy(panel->GetSceneObject());
}
