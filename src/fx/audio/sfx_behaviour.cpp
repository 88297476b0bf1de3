/*
 * Plays a list's next clip on a single audio source, which it adds to its own object at the first
 * play. Because there is only one source, a new play replaces the last one and does not overlap
 * it.
 */
#include "fx/audio/sfx_behaviour.h"

#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/register.h"
#include "fx/audio/audio_clip_source.h"

QUOR_REGISTER(SFXBehaviour) {
    QUOR_FIELDS(m_SoundList, m_Volume, m_Loop, m_DelaySeconds);
}

QUOR_REGISTER(Deprecated_PlaySFX) {}

void SFXBehaviour::OnStop(bool kill) {
    // A stop without `kill` lets the sound play out.
    if (kill) Silence();
}

void SFXBehaviour::Play() {
    if (!AudioMixerManager::Instance()) return;
    if (!m_SoundList) {
        const engine::SceneObject& object = *GetSceneObject();
        return Core::DebugUtil::DevException(Concat(
            "SFXBehaviour.Play() ", object.Name(),
            " has null Sound List\nlocation in scene: ", Core::DebugUtil::GetScenePath(object), ".", object.Name()));
    }
    const Ref<engine::AudioClip> clip = m_SoundList->GetSound();
    // With no clip to play, the previous sound must not go on in its place.
    if (!clip) return Silence();

    if (!m_Source) AddSource();
    // `Silence` may have left the source disabled.
    m_Source->SetEnabled(true);
    m_Source->SetClip(clip);
    if (m_DelaySeconds < Core::Util::EPSILON) {
        m_Source->Play();
    } else {
        m_Source->PlayDelayed(m_DelaySeconds);
    }
}

// Needs `m_SoundList`, which `Play` has checked. These settings are read once, so later changes to
// the fields do not reach the source.
void SFXBehaviour::AddSource() {
    m_Source = GetSceneObject()->AddComponent<engine::AudioSource>();
    m_Source->SetOutput(m_SoundList->AudioMixerGroup());
    m_Source->SetVolume(m_Volume);
    m_Source->SetLoop(m_Loop);
}

void SFXBehaviour::Silence() {
    if (m_Source) m_Source->SetEnabled(false);
}
