/*
 * Holds the shared audio sources that music plays on and the lists of music names for each state.
 * Music objects borrow the sources, so StopAll returns them to a known state between uses.
 */
#include "fx/music/music_behaviour.h"

#include "data/authoring/validate_attributes.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

QUOR_ENUM(MusicState, None, Menu, Battle, BigBoss, MiniBoss, PopupCondition);

QUOR_REGISTER(MusicBehaviour) {
    // Lets a name be blank, but one that is filled in must match an asset.
    const auto asset = Data::Validate::String::AssetExists<engine::Asset>(Data::Blanks::Allowed);
    QUOR_FIELDS(m_AudioSource, m_AudioSourceLow, m_AudioSourceMid, m_AudioSourceHigh, m_AudioSourceHazard);
    QUOR_FIELD(m_MenuSourceNames).Mark(asset);
    QUOR_FIELD(m_BattleSourceNames).Mark(asset);
    QUOR_FIELD(m_BigBossSourceNames).Mark(asset);
    QUOR_FIELD(m_MiniBossSourceNames).Mark(asset);
    QUOR_FIELD(m_PopupConditionSourceNames).Mark(asset);
}

const std::vector<std::string>* MusicBehaviour::GetSources(MusicState state) const {
    switch (state) {
        case MusicState::Menu: return &m_MenuSourceNames;
        case MusicState::Battle: return &m_BattleSourceNames;
        case MusicState::BigBoss: return &m_BigBossSourceNames;
        case MusicState::MiniBoss: return &m_MiniBossSourceNames;
        // PopupCondition ends here as well: its list has another element type and is read through
        // GetPopupConditionSources.
        default: return nullptr;
    }
}

void MusicBehaviour::StopAll() const {
    for (const Source& source :
         {m_AudioSource, m_AudioSourceLow, m_AudioSourceMid, m_AudioSourceHigh, m_AudioSourceHazard}) {
        if (!source) continue;
        source->Stop();
        source->SetVolume(1);
        // Only the intro and one-shot source doesn't loop; a looping intro would play on over the
        // layers.
        source->SetLoop(source != m_AudioSource);
    }
}

void MusicBehaviour::Awake() {
    // Keeps the music sounding through a scene change.
    engine::KeepAcrossScenes(GetSceneObject());
    // However many sounds a fight plays at once, the music is never the voice that the mixer leaves out.
    for (const Source& source :
         {m_AudioSource, m_AudioSourceLow, m_AudioSourceMid, m_AudioSourceHigh, m_AudioSourceHazard}) {
        if (source) source->SetPriority(0);
    }
}
