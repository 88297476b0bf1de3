#pragma once

#include <string>
#include <vector>

#include "core/services/mono_director.h"
#include "fx/music/music_source.h"

enum class MusicState { None, Menu, Battle, BigBoss, MiniBoss, PopupCondition };

/// The audio sources that music plays on, and the names of the music for each state.
class MusicBehaviour : public MonoDirectorBehaviour {
    QUOR_TYPE(MusicBehaviour);

public:
    using Source = Ref<engine::AudioSource>;

    /// For intros, popup music and one-shots.
    const Source& AudioSource() const { return m_AudioSource; }
    const Source& AudioSourceLow() const { return m_AudioSourceLow; }
    const Source& AudioSourceMid() const { return m_AudioSourceMid; }
    const Source& AudioSourceHigh() const { return m_AudioSourceHigh; }
    const Source& AudioSourceHazard() const { return m_AudioSourceHazard; }

    /// Null for a state that has no list.
    const std::vector<std::string>* GetSources(MusicState state) const;
    const std::vector<MusicSourcePopup::MusicPopupType>& GetPopupConditionSources() const {
        return m_PopupConditionSourceNames;
    }

    /// Stops all sources, and leaves them as they are authored: at full volume, with the layers looping.
    void StopAll() const;

private:
    void Awake() override;

    Source m_AudioSource;
    Source m_AudioSourceLow;
    Source m_AudioSourceMid;
    Source m_AudioSourceHigh;
    Source m_AudioSourceHazard;
    std::vector<std::string> m_MenuSourceNames;
    std::vector<std::string> m_BattleSourceNames;
    std::vector<std::string> m_BigBossSourceNames;
    std::vector<std::string> m_MiniBossSourceNames;
    std::vector<MusicSourcePopup::MusicPopupType> m_PopupConditionSourceNames;
};
