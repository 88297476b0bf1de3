/*
 * Keeps one piece of music going for the present state and lets short clips sound over it.
 * RequestState stops and releases the old music, picks a name and begins a load; OnUpdate watches
 * the handle, starts the source once it has loaded and updates it from then on. Game states, room
 * types and menus choose their music through RequestState, while one-shots have a handle and a
 * flag of their own. m_State, m_Handle and m_CurrentSource belong together: a handle without a
 * source is music that has yet to start, and AbandonMusic resets all three so that the next
 * request begins afresh.
 */
#include "fx/music/music_manager.h"

#include "app/states/game_state_manager.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "fx/audio/audio_mixer_manager.h"
#include "rooms/current_room.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/room_controller.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(MusicManager) {
    type.Mark(GameStateDirectorCreate{GameState::InGame}).Mark(LoginGameStateDirectorPersist{});
}

namespace {

constexpr std::string_view LogPrefix = "[MusicManager] ";

std::string NotInABundle(std::string_view operation, std::string_view sourceName) {
    return Concat("MusicManager.", operation, ": Failed to load music sourceName: ", sourceName,
                  ", make sure your music source is added to an asset bundle.");
}

template <class THandle>
void Release(Ref<THandle>& handle) {
    // The field is emptied before the unload, so a second call finds nothing left to unload.
    if (handle) std::exchange(handle, nullptr)->Unload();
}

} // namespace

Ref<MusicManager> MusicManager::Instance() {
    const auto manager = Director::Get<MusicManager>();
    if (!manager) throw engine::InvalidOperationException("MusicManager.Instance doesn't exist yet");
    return manager;
}

void MusicManager::OnCreate() {
    // m_Behaviour can stay empty after this, hence the checks for it further down.
    MonoDirector::TryGet(m_Behaviour);
    Chrono::Register(this);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &MusicManager::OnRoomState));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Opened, Bind(this, &MusicManager::OnPopupOpened));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Closed, Bind(this, &MusicManager::OnPopupClosed));
}

void MusicManager::OnDestroy() {
    // Comes first, so that no menu or room message can request new music while the rest is torn
    // down.
    m_Subscriptions.Clear();
    // The next manager would not know of music that was left playing.
    AbandonMusic();
    Release(m_OneShotHandle);
    Chrono::Deregister(this);
}

// In a battle, joining the rooms is what gets RoomPre called, and the music is chosen there. The
// main menu asks for its music directly.
void MusicManager::StartLoading(GameState gameState, const Ref<Object>&) {
    if (HasAnyFlag(gameState, GameState::BattleOrSandbox))
        Director::GetOrCreate<Rooms::RoomController>()->RegisterControllable(this);
    if (gameState == GameState::MainMenu) RequestState(MusicState::Menu);
    // A hotfix drops the loads that are pending, and the login would wait for this one for ever.
    if (gameState == GameState::Login && !IsLoadingDone()) AbandonMusic();
}

void MusicManager::RequestState(MusicState state, std::string sourceName) {
    if (state == m_State) return;
    if (const auto mixer = AudioMixerManager::Instance()) mixer->UpdateMuteStates();
    if (m_CurrentSource) m_CurrentSource->Stop();
    ReleaseMusic();
    // Set before a name is picked, because GetSourceToUse reads it. It stays set even when no
    // music is found or the load is refused, so repeating the request does nothing until another
    // state has come between.
    m_State = state;

    if (sourceName.empty()) sourceName = GetSourceToUse();
    if (sourceName.empty()) return engine::Log::Warning(Concat(LogPrefix, "There is no music for the state ", state));
    m_Handle = ContentABM::Instance()->LoadAssetAsyncFromCatalog<MusicSource>(sourceName, {}, true);
    if (!m_Handle) throw engine::InvalidOperationException(NotInABundle("RequestState", sourceName));
}

// A chapter's forced battle music wins over the lists in m_Behaviour; otherwise one of the state's
// names is drawn at random. An empty result means that the state has no music.
std::string MusicManager::GetSourceToUse() const {
    if (m_State == MusicState::Battle) {
        const auto director = Director::Get<ChapterDirector>();
        if (director && director->GetChapterData() && !director->GetChapterData()->ForcedBattleMusic().empty())
            return director->GetChapterData()->ForcedBattleMusic();
    }
    const std::vector<std::string>* names = m_Behaviour ? m_Behaviour->GetSources(m_State) : nullptr;
    if (!names || names->empty()) return {};
    return At(*names, engine::Random::Range(0, CountOf(*names)));
}

// Drops the source along with its handle. A reference left behind to an unloaded source is what
// OnUpdate takes for a hotfix.
void MusicManager::ReleaseMusic() {
    m_CurrentSource = nullptr;
    Release(m_Handle);
}

// Goes back to None, since RequestState ignores a request for the state it is already in. The same
// music can then be asked for and loaded again.
void MusicManager::AbandonMusic() {
    if (m_Behaviour) m_Behaviour->StopAll();
    if (m_CurrentSource) m_CurrentSource->Stop();
    ReleaseMusic();
    m_State = MusicState::None;
}

// Begins the load; OnUpdate plays the clip when it is ready. A new call replaces a clip that is
// still loading, so only the latest one is heard from then on.
void MusicManager::PlayOneShot(const std::string& sourceName) {
    if (!Core::Util::IsRelease() && GameStateManager::IsGameState(GameState::BattleOrSandbox) &&
        MenuManager::Exists() && !MenuManager::Instance()->IsMenuTypeOpenOrCovered<IBattleMenu>())
        DevException(Concat("MusicManager.PlayOneShot() Cannot play ", sourceName, " unless an IBattleMenu is open"));
    if (!m_Behaviour || !m_Behaviour->AudioSource()) return;

    // False means that the clip behind m_OneShotHandle has yet to be started.
    m_ActiveOneShotSource = false;
    Release(m_OneShotHandle);
    m_OneShotHandle = ContentABM::Instance()->LoadAssetAsyncFromCatalog<engine::AudioClip>(sourceName);
    if (!m_OneShotHandle) DevException(NotInABundle("PlayOneShot", sourceName));
}

// Reaches only music that has started; a load in progress is unaffected.
void MusicManager::Pause() {
    if (m_CurrentSource) m_CurrentSource->Pause();
}

void MusicManager::UnPause() {
    if (m_CurrentSource) m_CurrentSource->UnPause();
}

void MusicManager::ChangeBigBossMusicLayer(MusicSourceBigBoss::LayerState state) {
    if (const auto boss = Cast<MusicSourceBigBoss>(m_CurrentSource)) boss->ChangeMusicLayer(state);
}

// Before anything has played, this gives "Last played OneShot: NONE / Current Music: NONE". The
// one-shot is the last one started, even if it has ended since.
std::string MusicManager::GetActiveMusicString() const {
    std::string text = Concat("Last played OneShot: ", m_CurrentOneShot ? m_CurrentOneShot->Name() : "NONE",
                              " / Current Music: ", m_CurrentSource ? m_CurrentSource->Name() : "NONE");
    if (const auto action = Cast<MusicSourceAction>(m_CurrentSource))
        text += Concat(" / Current Layer: ", action->CurrentLayer());
    return text;
}

void MusicManager::OnUpdate(double) {
    // A reference that tests false without being empty points to a source that was set and has
    // since been destroyed. That is how the second case differs from having no source yet.
    if (m_CurrentSource) {
        m_CurrentSource->Update();
    } else if (!m_CurrentSource.IsEmpty()) {
        // A hotfix has unloaded it. The next state starts afresh, from the new content.
        AbandonMusic();
    } else if (m_Handle) {
        if (!m_Handle->IsDone()) return;
        StartLoadedMusic();
    }
    if (!m_ActiveOneShotSource && m_OneShotHandle && m_OneShotHandle->IsDone()) StartLoadedOneShot();
}

void MusicManager::StartLoadedMusic() {
    m_CurrentSource = m_Handle->GetAsset();
    // Releasing the handle keeps OnUpdate from trying the same failed load on every update.
    // m_State stays as it is.
    if (!m_CurrentSource) {
        engine::Log::Warning(Concat(LogPrefix, "The music ", m_Handle->GetAssetName(), " did not load"));
        return ReleaseMusic();
    }
    if (!m_Behaviour) return DevException("Finished waiting for BundleAssetHandle but m_Behaviour is null.");
    m_CurrentSource->Play(*m_Behaviour);
    Log(Format("Starting music: {0} with Loop: {1}", m_CurrentSource->Name(), m_Behaviour->AudioSource()->Loop()));
}

void MusicManager::StartLoadedOneShot() {
    // Set before the clip is checked, so that a clip that failed to load is not tried again on
    // each update.
    m_ActiveOneShotSource = true;
    m_CurrentOneShot = m_OneShotHandle->GetAsset();
    if (!m_CurrentOneShot) return;
    m_Behaviour->AudioSource()->PlayOneShot(m_CurrentOneShot);
    Log("Playing One Shot: " + m_CurrentOneShot->Name());
}

// Sources without IRoomStateMusicSource ignore the room. A change that comes while the music is
// loading is not kept for later.
void MusicManager::OnRoomState(const BattleMessage::RoomStateChangedData& change) {
    if (const auto source = Cast<IRoomStateMusicSource>(m_CurrentSource)) source->OnRoomState(change.State);
}

// A room without properties counts as Normal. From one normal room to the next the state remains
// Battle, so the request does nothing and the music plays on unbroken.
void MusicManager::RoomPre() {
    Ref<RoomProperties> properties;
    const auto roomType =
        Rooms::CurrentRoom::TryGetRoomProperties(properties) ? properties->RoomType() : RoomData::RoomTypeEnum::Normal;
    switch (roomType) {
        case RoomData::RoomTypeEnum::MiniBoss: return RequestState(MusicState::MiniBoss);
        case RoomData::RoomTypeEnum::Boss: return RequestState(MusicState::BigBoss);
        default: return RequestState(MusicState::Battle);
    }
}

// Goes by the menus that are open, not by the one in the message, and the first entry that can
// play wins. With popup music already chosen, a further popup changes nothing.
void MusicManager::OnPopupOpened(GameMenu&) {
    if (!m_Behaviour) return;
    for (const auto& entry : m_Behaviour->GetPopupConditionSources()) {
        if (entry.CanPlay()) return RequestState(MusicState::PopupCondition, entry.SourceName());
    }
}

void MusicManager::OnPopupClosed(GameMenu& menu) {
    if (!m_Behaviour || m_State != MusicState::PopupCondition || !m_Handle) return;
    // Music that is still loading counts too, or it would start after its menu has gone.
    if (m_CurrentSource && !Is<MusicSourcePopup>(m_CurrentSource)) return;
    for (const auto& entry : m_Behaviour->GetPopupConditionSources()) {
        // Both the exact menu type and the music must match, so closing some other menu leaves the
        // popup music alone. The state then becomes Menu, whatever it was before the popup.
        if (entry.MenuType() == &menu.GetType() && entry.SourceName() == m_Handle->GetAssetName())
            return RequestState(MusicState::Menu);
    }
}

void MusicManager::Log(std::string_view message) {
    engine::Log::Info(Concat(LogPrefix, message));
}

void MusicManager::DevException(std::string_view message) {
    Core::DebugUtil::DevException(Concat(LogPrefix, message));
}
