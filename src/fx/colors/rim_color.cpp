/*
 * Blends rim colours by weight and decides which status colour is shown. A `RimColorMixer` fades
 * one colour in or out and adds its share to a running sum. `RimMixerStack` keeps one request per
 * owner and one mixer per colour, and cross-fades when the winning request changes. Requests only
 * set fade states; the weights move in `Update`, which has to run each frame.
 */
#include "fx/colors/rim_color.h"

#include <cmath>

#include "core/util/util.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/time.h"

/// Marks an object whose vertex colours are painted by hand. It does nothing in the game.
class VertexColorPainter : public engine::Behaviour {};

QUOR_REGISTER(VertexColorPainter) {}

QUOR_REGISTER(RimColor) {
    QUOR_FIELDS(m_UseGradient, m_InnerColor, m_OuterColor, m_InnerGradient, m_OuterGradient, m_GradientPeriod);
}

QUOR_REGISTER(SORimColor) {
    QUOR_FIELDS(m_RimColor);
}

QUOR_REGISTER(SORimColorHit) {
    QUOR_FIELDS(m_Duration);
}

QUOR_REGISTER(SORimColorStacking) {
    QUOR_FIELDS(m_StackPriority);
}

Color RimColor::Current(const Color& fixed, const engine::Gradient& gradient) const {
    if (!m_UseGradient) return fixed;
    // The fraction of the current cycle picks the place in the gradient: 7.5 seconds with a period
    // of 2 is 3.75 cycles, so 0.75. A period of 0 or less stays at the start.
    const double cycles = m_GradientPeriod > 0 ? engine::Time::Elapsed() / m_GradientPeriod : 0;
    return gradient.Evaluate(static_cast<float>(cycles - std::floor(cycles)));
}

void RimColorMixer::InitializeSO(const Ref<SORimColor>& source, State state, float duration) {
    m_SO = source;
    m_Color = source->GetRimColor();
    m_State = state;
    m_FadeTimer = m_Duration = duration;
}

// Started in `FadeOut`, the colour flashes at full weight and dies away over the asset's own
// duration.
void RimColorMixer::InitializeHitSO(const Ref<SORimColorHit>& source, State state) {
    InitializeSO(source, state, source->Duration());
}

void RimColorMixer::SetState(State state, float duration) {
    if (state == m_State) return;
    m_State = state;
    m_Duration = duration;
    // Turning a fade around midway keeps its weight if the durations match. Fading in over 0.4
    // with 0.1 left has weight 0.75; the timer becomes 0.3, and fading out from there also gives
    // 0.75. A fade that has run out starts with the full duration.
    m_FadeTimer = m_FadeTimer > 0 ? duration - m_FadeTimer : duration;
}

bool RimColorMixer::Update(RimMixColor& sum) {
    if (m_State == State::None) return false;
    m_FadeTimer -= engine::Time::DeltaTime();
    // The update that ends a fade-out still returns true, with a weight of 0, so the caller gets
    // to apply the cleared colour.
    if (m_State == State::FadeOut && m_FadeTimer < 0) m_State = State::None;

    // A duration near zero counts as already over, which avoids the division. A finished fade-in
    // is clamped to 0 left and so holds its full weight.
    const float left = m_Duration < Core::Util::EPSILON ? 0 : engine::Clamp01(m_FadeTimer / m_Duration);
    const float weight = m_State == State::FadeIn ? 1 - left : left;
    sum.m_InnerColor = sum.m_InnerColor + m_Color.InnerColor() * weight;
    sum.m_OuterColor = sum.m_OuterColor + m_Color.OuterColor() * weight;
    return true;
}

void RimMixerStack::StartStatusHighlight(const Ref<Object>& owner, const Ref<SORimColorStacking>& colour) {
    // An owner's second request is ignored until it has stopped the first, even if the colour
    // differs.
    if (!m_Requests.emplace(owner, colour).second) return;
    // At equal priority the newcomer takes over; a lower one only waits in the map.
    if (!m_Top || (colour != m_Top && colour->StackPriority() >= m_Top->StackPriority())) CrossFade(colour);
}

void RimMixerStack::StopStatusHighlight(const Ref<Object>& owner) {
    const auto request = m_Requests.find(owner);
    if (request == m_Requests.end()) return;
    // Read before the erase, which invalidates the iterator.
    const bool wasShown = m_Top && request->second == m_Top;
    m_Requests.erase(request);
    if (!wasShown) return;
    // Another owner may still want the same colour, and then nothing changes. With no requests
    // left, `next` is null and the shown colour just fades out.
    if (const auto next = HighestRequest(); next != m_Top) CrossFade(next);
}

Ref<SORimColorStacking> RimMixerStack::HighestRequest() const {
    Ref<SORimColorStacking> best;
    for (const auto& [owner, colour] : m_Requests) {
        // On a tie the colour now shown is kept, so that a stop does not cause a needless fade.
        if (!best || colour->StackPriority() > best->StackPriority() ||
            (colour == m_Top && colour->StackPriority() == best->StackPriority()))
            best = colour;
    }
    return best;
}

bool RimMixerStack::Update(RimMixColor& sum) {
    bool active = false;
    // `|=` does not short-circuit: each mixer has to advance and add its share, even after one has
    // reported true.
    for (RimColorMixer& mixer : m_Mixers) active |= mixer.Update(sum);
    return active;
}

RimColorMixer& RimMixerStack::GetMixer(const Ref<SORimColorStacking>& colour) {
    for (RimColorMixer& mixer : m_Mixers) {
        if (mixer.ColorSource() == colour) return mixer;
    }
    RimColorMixer& mixer = m_Mixers.emplace_back();
    // Adds nothing until its first `SetState`. The negative timer makes that first fade run its
    // full length.
    mixer.InitializeSO(colour, RimColorMixer::State::None, -1);
    return mixer;
}

void RimMixerStack::CrossFade(const Ref<SORimColorStacking>& colour) {
    using State = RimColorMixer::State;
    // Both colours add to the sum while they cross. If the old one was fully in, their weights
    // total 1, such as 0.75 and 0.25.
    if (m_Top && GetMixer(m_Top).MixState() == State::FadeIn) GetMixer(m_Top).SetState(State::FadeOut, FADE_DURATION);
    m_Top = colour;
    if (m_Top) GetMixer(m_Top).SetState(State::FadeIn, FADE_DURATION);
}
