#pragma once

#include <initializer_list>
#include <vector>

#include "core/util/assets/serialized_type.h"
#include "engine/base/containers.h"
#include "engine/scene/asset.h"

class MusicBehaviour;
enum class RoomStates;

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// A piece of music that knows how to play itself on the audio sources of the `MusicBehaviour`. It keeps the state of
/// its play, so it plays once at a time.
class MusicSource : public engine::DataAsset {
public:
    virtual void Play(const MusicBehaviour& behaviour) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual void Update() {}

protected:
    using Clip = Ref<engine::AudioClip>;
    using Source = Ref<engine::AudioSource>;

    /// On the audio clock: far enough ahead for several sources to start together.
    static double StartTime();
    static void Schedule(engine::AudioSource& source, const Clip& clip, double time);
    /// Starts the intro, if there is one, on the main source, which `source` then holds. Gives the time of its end.
    static double ScheduleIntro(const MusicBehaviour& behaviour, const Clip& intro, Source& source);
    /// Skips the empty ones.
    static void SetPaused(bool paused, std::initializer_list<Source> sources);
};

/// Music that follows the state of the room.
class IRoomStateMusicSource : public virtual Object {
public:
    virtual void OnRoomState(RoomStates roomState) = 0;
};

/// An intro and then a loop. It pauses when the room is complete.
class MusicSourceMiniBoss : public MusicSource, public IRoomStateMusicSource {
    QUOR_TYPE(MusicSourceMiniBoss);

public:
    void Play(const MusicBehaviour& behaviour) override;
    void Stop() override;
    void Pause() override { SetPaused(true, {m_AudioSource, m_AudioSourceLoop}); }
    void UnPause() override { SetPaused(false, {m_AudioSource, m_AudioSourceLoop}); }
    void OnRoomState(RoomStates roomState) override;

private:
    Clip m_Intro;
    Clip m_Loop;
    Source m_AudioSource;
    Source m_AudioSourceLoop;
};

/// Three clips in an endless cycle, without gaps.
class MusicSourceSections : public MusicSource {
    QUOR_TYPE(MusicSourceSections);

public:
    enum class LayerState { None, Section1, Section2, Section3 };

    void Play(const MusicBehaviour& behaviour) override;
    void Stop() override;
    void Pause() override { Hold(true); }
    void UnPause() override { Hold(false); }
    void Update() override;

    /// Starts with that section, from 1 to 3.
    void StartPlayQueue(int startSection);
    /// Queues the other two behind the section that is playing.
    void UpdatePlayQueue(LayerState state);

private:
    static constexpr int SectionCount = 3;

    static int After(int section) { return section % SectionCount + 1; }
    /// False for what is no section, and while nothing plays.
    bool HasSection(int section) const { return section >= 1 && section <= CountOf(m_Sections); }
    engine::AudioSource& Section(int section) const;
    void QueueAfter(int section, double sectionStart);
    void Hold(bool paused);

    std::vector<Clip> m_Clips;
    std::vector<Source> m_Sections;
    /// The second of the three in the queue. When it has ended, only one is left.
    int m_CurrentMiddleSection = 0;
    bool m_Paused = false;
};

/// The music of a menu, on the main source.
class MusicSourcePopup : public MusicSource {
    QUOR_TYPE(MusicSourcePopup);

public:
    /// Gives a class of menu its music.
    struct MusicPopupType {
        const std::string& SourceName() const { return m_SourceName; }
        const engine::Type* MenuType() const { return m_MenuType; }
        /// While such a menu is open.
        bool CanPlay() const;

        SerializedType m_MenuType;
        std::string m_SourceName;
    };

    void Play(const MusicBehaviour& behaviour) override;
    void Stop() override;
    void Pause() override { SetPaused(true, {m_AudioSource}); }
    void UnPause() override { SetPaused(false, {m_AudioSource}); }

private:
    Clip m_Clip;
    bool m_Loop = false;
    Source m_AudioSource;
};

/// Only carries a clip, and throws when it is used as music. See `MusicManager::PlayOneShot`.
class MusicSourceOneShot : public MusicSource {
    QUOR_TYPE(MusicSourceOneShot);

public:
    const Clip& AudioClip() const { return m_AudioClip; }

    void Play(const MusicBehaviour&) override { Refuse(); }
    void Stop() override { Refuse(); }
    void Pause() override { Refuse(); }
    void UnPause() override { Refuse(); }
    void Update() override { Refuse(); }

private:
    [[noreturn]] static void Refuse();

    Clip m_AudioClip;
};
