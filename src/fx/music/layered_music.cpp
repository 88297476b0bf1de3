/*
 * Plays an intro and then several layers on separate audio sources, and changes intensity by
 * moving volumes alone. Play schedules the layers for one shared time, so the silent ones keep
 * pace and a change never restarts a clip. ChangeMusicLayer sets up a fade between two layers, and
 * Update carries it forward frame by frame through m_TimePassed. MusicSourceAction picks its layer
 * from the room, while MusicSourceBigBoss starts low and is told when to change.
 */
#include "fx/music/layered_music.h"

#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "fx/music/music_behaviour.h"
#include "rooms/encounters/room_properties.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/location_data.h"

QUOR_ENUM(MusicSourceAction::LayerState, None, Low, High, Hazard);
QUOR_ENUM(MusicSourceBigBoss::LayerState, None, Low, Mid, High);

QUOR_REGISTER(LayeredMusicSource) {
    QUOR_FIELDS(m_Intro, m_Low, m_High, m_CrossfadeDuration);
}

QUOR_REGISTER(MusicSourceAction) {
    QUOR_FIELDS(m_Hazard);
}

QUOR_REGISTER(MusicSourceBigBoss) {
    QUOR_FIELDS(m_Mid);
}

void LayeredMusicSource::Stop() {
    // The intro's source is not among m_Layers, which is why it plays on.
    for (const Source& layer : m_Layers) {
        if (!layer) continue;
        // The sources belong to MusicBehaviour and outlast this music, so a muted layer is put
        // back to full volume for the next user.
        layer->SetVolume(1);
        layer->Stop();
    }
}

void LayeredMusicSource::Hold(bool paused) const {
    // Unlike Stop, a pause must hold the intro too.
    SetPaused(paused, {m_AudioSource});
    for (const Source& layer : m_Layers) SetPaused(paused, {layer});
}

double LayeredMusicSource::Begin(const MusicBehaviour& behaviour) {
    m_Layers.clear();
    // With both cleared, what is left of a fade from the last play runs out without touching a
    // volume.
    m_CurrentAudioSource = m_NewAudioSource = nullptr;
    return ScheduleIntro(behaviour, m_Intro, m_AudioSource);
}

MusicSource::Source LayeredMusicSource::StartLayer(const Source& source, const Clip& clip, double time, bool audible) {
    // A layer without a clip leaves its source untouched and out of m_Layers. The caller then
    // keeps a null source, which the fades skip.
    if (!clip) return nullptr;
    source->SetVolume(audible ? 1 : 0);
    Schedule(*source, clip, time);
    return m_Layers.emplace_back(source);
}

void LayeredMusicSource::BeginFade(const Source& from, const Source& to) {
    // A fade that is cut short would leave its old layer sounding.
    if (m_CurrentAudioSource) m_CurrentAudioSource->SetVolume(0);
    // If a fade from Low to High is cut short by one to Hazard, Low has just been silenced and
    // High becomes the layer that fades out.
    m_CurrentAudioSource = from;
    m_NewAudioSource = to;
    m_TimePassed = 0;
}

bool LayeredMusicSource::AdvanceFade() {
    // Tested before the time is added, so the frame that crosses the end still sets volumes: with
    // a duration of 2, a step from 1.99 to 2.01 counts, and the next call gives false. Otherwise
    // the fade would stop just short.
    if (m_TimePassed >= m_CrossfadeDuration) return false;
    // Unscaled time lets a fade go on while the game is paused or slowed.
    m_TimePassed += engine::Time::UnscaledDeltaTime();
    return true;
}

void LayeredMusicSource::SetFadeVolumes(float fadingOut, float fadingIn) const {
    if (m_CurrentAudioSource) m_CurrentAudioSource->SetVolume(fadingOut);
    if (m_NewAudioSource) m_NewAudioSource->SetVolume(fadingIn);
}

void LayeredMusicSource::MuteForUnknownLayer(std::string_view layer) const {
    engine::Log::Warning(Concat("No LayerState: ", layer, ". found. MUTING ALL ACTION MUSIC"));
    for (const Source& source : m_Layers) source->SetVolume(0);
}

std::string LayeredMusicSource::NoSourceText(std::string_view layer) {
    return Concat("AudioSource not found for given LayerState: ", layer, ", returning null");
}

MusicSourceAction::LayerState MusicSourceAction::ChooseLayer() {
    const auto director = Director::Get<ChapterDirector>();
    Ref<RoomProperties> room;
    if (!director || !director->TryGetRoomProperties(room)) return LayerState::Low;
    // Comes before the check for mobs, so a hazard room keeps its own layer even when it is
    // complete.
    if (room->RoomType() == RoomData::RoomTypeEnum::Hazard) return LayerState::Hazard;
    // Relies on the order of RoomStates: Complete and whatever is declared after it count as
    // quiet.
    const bool fighting =
        room->HasMobs() && static_cast<int>(director->RoomState()) < static_cast<int>(RoomStates::Complete);
    return fighting ? LayerState::High : LayerState::Low;
}

void MusicSourceAction::Play(const MusicBehaviour& behaviour) {
    // Must be set before the layers start, since it decides which one is audible: in a hazard room
    // the volumes are 0, 0 and 1.
    m_CurrentLayer = ChooseLayer();
    const double time = Begin(behaviour);
    const auto start = [&](const Source& source, const Clip& clip, LayerState layer) {
        if (clip) source->SetLoop(true);
        return StartLayer(source, clip, time, layer == m_CurrentLayer);
    };
    m_AudioSourceLow = start(behaviour.AudioSourceLow(), m_Low, LayerState::Low);
    m_AudioSourceHigh = start(behaviour.AudioSourceHigh(), m_High, LayerState::High);
    m_AudioSourceHazard = start(behaviour.AudioSourceHazard(), m_Hazard, LayerState::Hazard);
    // Comes after the scheduling, so that the intro and the layers are held together until
    // UnPause.
    if (WaitsForCinematic()) Pause();
}

bool MusicSourceAction::WaitsForCinematic() {
    const auto battle = Director::Get<AccountBattle>();
    // The order matters: the context is read only once the battle exists and says that its context
    // is valid.
    if (!GameStateManager::IsGameState(GameState::Battle) || !battle || !battle->ContextIsValid() ||
        battle->Context()->GetBattleType() != BattleContext::BattleType::Campaign)
        return false;
    Ref<CampaignData> campaign;
    if (!CampaignDB::TryGetCampaignDataForChapter(ChapterDataDB::GetByID(battle->Context()->Chapter()), campaign))
        return false;
    const Ref<LocationData> location = campaign->Location();
    return location && AccountPrefs::CanShowCinematic(*location, GameState::Battle);
}

void MusicSourceAction::Update() {
    // Guards the divisions below. With a duration of 2 and 0.5 seconds passed, the old layer is at
    // 0.75 and the new one at 0.25.
    if (m_CrossfadeDuration == 0) return engine::Log::Error("ERROR: MusicSourceAction: No crossfade duration set");
    if (AdvanceFade()) SetFadeVolumes(1 - m_TimePassed / m_CrossfadeDuration, m_TimePassed / m_CrossfadeDuration);
}

void MusicSourceAction::ChangeMusicLayer(LayerState state) {
    if (state == m_CurrentLayer) return;
    // The range check leans on the enum's order: None falls below it, and a new layer must be
    // declared between Low and Hazard.
    if (state < LayerState::Low || state > LayerState::Hazard) return MuteForUnknownLayer(Concat(state));
    // Has to run before m_CurrentLayer changes, because the fade takes its outgoing layer from it.
    MusicCrossfade(GetAudioSource(state));
    m_CurrentLayer = state;
}

void MusicSourceAction::MusicCrossfade(const Source& newAudioSource) {
    BeginFade(GetAudioSource(m_CurrentLayer), newAudioSource);
    // Matches the fade's curve, which starts at 1 for the outgoing layer.
    if (m_CurrentAudioSource) m_CurrentAudioSource->SetVolume(1);
}

MusicSource::Source MusicSourceAction::GetAudioSource(LayerState state) const {
    switch (state) {
        case LayerState::Low: return m_AudioSourceLow;
        case LayerState::High: return m_AudioSourceHigh;
        case LayerState::Hazard: return m_AudioSourceHazard;
        default: engine::Log::Info(NoSourceText(Concat(state))); return nullptr;
    }
}

void MusicSourceBigBoss::Play(const MusicBehaviour& behaviour) {
    m_CurrentLayer = LayerState::Low;
    const double time = Begin(behaviour);
    m_AudioSourceLow = StartLayer(behaviour.AudioSourceLow(), m_Low, time, true);
    m_AudioSourceMid = StartLayer(behaviour.AudioSourceMid(), m_Mid, time, false);
    m_AudioSourceHigh = StartLayer(behaviour.AudioSourceHigh(), m_High, time, false);
}

// With a duration of 2, the values are 1.5 and 0.5 after half a second, and 0.5 and 1.5 after one
// and a half, where anything above 1 counts as full.
void MusicSourceBigBoss::Update() {
    // Each layer takes a second, whatever the duration: the new one the first, and the old one the last.
    if (AdvanceFade()) SetFadeVolumes(m_CrossfadeDuration - m_TimePassed, m_TimePassed);
}

void MusicSourceBigBoss::OnRoomState(RoomStates roomState) {
    if (roomState == RoomStates::Complete) Pause();
}

void MusicSourceBigBoss::ChangeMusicLayer(LayerState state) {
    if (state < LayerState::Low || state > LayerState::High) return MuteForUnknownLayer(Concat(state));
    if (state == m_CurrentLayer) return;
    // Reads the old layer before the next line replaces it.
    BeginFade(GetAudioSource(m_CurrentLayer), GetAudioSource(state));
    m_CurrentLayer = state;
}

MusicSource::Source MusicSourceBigBoss::GetAudioSource(LayerState state) const {
    switch (state) {
        case LayerState::Low: return m_AudioSourceLow;
        case LayerState::Mid: return m_AudioSourceMid;
        case LayerState::High: return m_AudioSourceHigh;
        default: engine::Log::Error(NoSourceText(Concat(state))); return nullptr;
    }
}
