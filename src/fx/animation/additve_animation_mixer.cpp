/*
 * Layers additive clips on a mixer: Play gives a clip a new input and records it, and Update
 * derives the weight of each record from its clip time, or drops the record once that time has
 * passed its end. A record finds its input by a stored index, so after the inputs are rebuilt
 * Reconnect has to run before the next Update. Initialize comes first, since Play ignores requests
 * while there is no mixer. The test component at the end builds its own small graph in Start and
 * feeds it one weight per frame.
 */
#include "fx/animation/additve_animation_mixer.h"

#include "core/util/util.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_graph.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/reflect/register.h"

using namespace engine;

namespace {

/// A fade of no length is no fade: full weight at once, and none once its end is passed.
float Fade(float elapsed, float duration) {
    if (duration <= Core::Util::EPSILON) return elapsed >= 0 ? 1.0f : 0.0f;
    return Clamp01(elapsed / duration);
}

std::string PlayState(const ClipPlayable& playable) {
    return playable.GetPlayState() == AnimationPlayable::PlayState::Playing ? "Playing" : "Paused";
}

} // namespace

std::string AdditveAnimationMixer::PlayClip::ToString() const {
    const AnimationClip& clip = *m_Playable->Clip();
    return Concat(clip.Name(), " ", m_Index, " weight: ", Format("{0:F2}", m_Weight),
                  " time: ", Format("{0:F2}", m_Playable->Time()), "/", Format("{0:F2}", clip.Length()),
                  " blend(in,duration,out) ", m_BlendInDuration, ",", m_Duration, ",", m_BlendOutDuration, " ",
                  PlayState(*m_Playable));
}

void AdditveAnimationMixer::Initialize(const Ref<AnimationGraph>& graph, const Ref<AnimationMixer>& mixer) {
    m_Graph = graph;
    m_Mixer = mixer;
}

void AdditveAnimationMixer::Play(const Ref<AnimationClip>& clip, float startTime, float fadeInDuation, float duration,
                                 float fadeOutDuration, float speed) {
    if (!clip || !m_Mixer) return;
    if (duration < 0) duration = clip->Length() - startTime;
    // Still negative when the start lies past the clip's end; returning here leaves no input
    // behind.
    if (duration < 0) return;
    auto playable = New<ClipPlayable>(clip);
    playable->SetTime(startTime);
    playable->SetSpeed(speed);
    const int input = m_Mixer->AddInput();
    m_Mixer->Connect(input, playable);
    const float weight = fadeInDuation > Core::Util::EPSILON ? 0.0f : 1.0f;
    m_Mixer->SetInputWeight(input, weight);
    m_Mixer->SetInputAdditive(input, true);
    // Filled by position in the order of PlayClip's fields, where the fade-out comes before the
    // duration, unlike in this method's parameters.
    m_Clips.push_back({playable, fadeInDuation, fadeOutDuration, duration, input, weight});
}

void AdditveAnimationMixer::Update() {
    // Runs backwards, so that erasing an entry shifts only those already visited.
    for (size_t i = m_Clips.size(); i-- > 0;) {
        PlayClip& entry = m_Clips[i];
        const auto time = static_cast<float>(entry.m_Playable->Time());
        if (entry.m_Duration < time) {
            // After a rebuild with fewer inputs the stored index may lie past the last one.
            if (entry.m_Index < m_Mixer->InputCount()) m_Mixer->Disconnect(entry.m_Index);
            m_Clips.erase(m_Clips.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The fades multiply. With a duration of 2 and both fades 0.5, time 0.25 gives 0.5 * 1 and
        // time 1.75 gives 1 * 0.5. Where they overlap the clip never reaches full weight.
        entry.m_Weight = Fade(time, entry.m_BlendInDuration) * Fade(entry.m_Duration - time, entry.m_BlendOutDuration);
        m_Mixer->SetInputWeight(entry.m_Index, entry.m_Weight);
    }
}

void AdditveAnimationMixer::Reconnect() {
    // The weight is carried over, so a clip halfway through a fade doesn't jump.
    for (PlayClip& entry : m_Clips) {
        entry.m_Index = m_Mixer->AddInput();
        m_Mixer->Connect(entry.m_Index, entry.m_Playable);
        m_Mixer->SetInputWeight(entry.m_Index, entry.m_Weight);
        m_Mixer->SetInputAdditive(entry.m_Index, true);
    }
}

std::string AdditveAnimationMixer::ToString() const {
    std::string text;
    for (const PlayClip& entry : m_Clips) text += entry.ToString() + "\n";
    return text;
}

QUOR_REGISTER(AdditiveAnimationTest) {
    QUOR_FIELDS(m_MainClip, m_AddClip, m_Weight);
}

void AdditiveAnimationTest::Start() {
    m_Graph = New<AnimationGraph>(AnimationTimeMode::GameTime);
    m_Mixer = New<AnimationMixer>(MixMode::Layered, 2);
    const auto main = New<AnimationMixer>(MixMode::Layered, 1);
    main->Connect(0, New<ClipPlayable>(m_MainClip));
    main->SetInputWeight(0, 1);
    m_AddMixer = New<AnimationMixer>(MixMode::Layered, 1);
    m_AddMixer->Connect(0, New<ClipPlayable>(m_AddClip));
    m_Mixer->Connect(0, main);
    m_Mixer->SetInputWeight(0, 1);
    // The weights of this input and of the additive mixer's own input are left to Update.
    m_Mixer->Connect(1, m_AddMixer);
    m_Mixer->SetInputAdditive(1, true);
    m_Graph->SetOutput(GetSceneObject()->GetOrAddComponent<Animator>(), m_Mixer);
    m_Graph->Play();
}

void AdditiveAnimationTest::Update() {
    // Empty before Start and again after OnDisable.
    if (!m_Graph) return;
    m_Weight = Clamp01(m_Weight);
    m_Mixer->SetInputWeight(1, m_Weight);
    m_AddMixer->SetInputWeight(0, m_Weight);
}

void AdditiveAnimationTest::OnDisable() {
    if (m_Graph) m_Graph->Destroy();
    m_Graph = nullptr;
}
