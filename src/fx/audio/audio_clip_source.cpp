/*
 * Supplies audio players with clips and with the mixer group to play them through. Groups are
 * looked up in the current `AudioMixerManager` at each call and not stored, so a source may be
 * made before the manager exists.
 */
#include "fx/audio/audio_clip_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/containers.h"
#include "engine/base/json.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"

using engine::Json;

QUOR_REGISTER(SoundList) {
    // Lets data give a bare array of clips in place of the whole object. The mixer group then
    // keeps its default.
    type.Shorthand([](const Json& json) { return json.IsArray() ? Json::Object({{"m_SoundList", json}}) : json; });
    QUOR_FIELDS(m_SoundList, m_AudioMixerGroup);
}

QUOR_REGISTER(SOSoundList) {
    QUOR_FIELDS(m_Volume, m_AudioMixerGroup, m_SoundList);
}

namespace {

Ref<engine::AudioMixerGroup> FindGroup(AudioMixerGroupEnum group) {
    const auto manager = AudioMixerManager::Instance();
    return manager ? manager->GetAudioMixerGroup(group) : nullptr;
}

} // namespace

Ref<engine::AudioMixerGroup> AudioClipSource::AudioMixerGroup() const {
    return FindGroup(AudioMixerGroupEnum::SFXGroup);
}

Ref<engine::AudioMixerGroup> SoundList::AudioMixerGroup() const {
    return FindGroup(m_AudioMixerGroup);
}

// Draws from `m_RandomList`, a working copy that is refilled once it runs out. With three clips,
// three calls give each of them once and the fourth starts a new cycle, whose first clip may equal
// the last one played.
Ref<engine::AudioClip> SoundList::GetSound() {
    if (!HasSounds()) return nullptr;
    if (m_RandomList.empty()) m_RandomList = m_SoundList;
    const auto picked = m_RandomList.begin() + engine::Random::Range(0, CountOf(m_RandomList));
    // Copied before the erase, which invalidates the iterator.
    Ref<engine::AudioClip> clip = *picked;
    m_RandomList.erase(picked);
    return clip;
}

Ref<engine::AudioMixerGroup> SOSoundList::AudioMixerGroup() const {
    return FindGroup(m_AudioMixerGroup);
}
