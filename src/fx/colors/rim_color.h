#pragma once

#include "engine/base/color.h"
#include "engine/base/containers.h"
#include "engine/base/curve.h"
#include "engine/scene/asset.h"

/// The two colours of a unit's rim highlight: fixed, or cycling through gradients in game time.
struct RimColor {
    Color InnerColor() const { return Current(m_InnerColor, m_InnerGradient); }
    Color OuterColor() const { return Current(m_OuterColor, m_OuterGradient); }

    bool m_UseGradient = false;
    Color m_InnerColor = Color::Black;
    Color m_OuterColor = Color::White;
    engine::Gradient m_InnerGradient;
    engine::Gradient m_OuterGradient;
    float m_GradientPeriod = 1;

private:
    Color Current(const Color& fixed, const engine::Gradient& gradient) const;
};

/// A rim highlight as a shared asset.
class SORimColor : public engine::DataAsset {
    QUOR_TYPE(SORimColor);

public:
    const RimColor& GetRimColor() const { return m_RimColor; }

private:
    RimColor m_RimColor;
};

/// The flash of a hit.
class SORimColorHit : public SORimColor {
    QUOR_TYPE(SORimColorHit);

public:
    float Duration() const { return m_Duration; }

private:
    float m_Duration = 0.25f;
};

/// The highlight of a status. Of several, that of the highest priority is shown.
class SORimColorStacking : public SORimColor {
    QUOR_TYPE(SORimColorStacking);

public:
    int32_t StackPriority() const { return m_StackPriority; }

private:
    int32_t m_StackPriority = 0;
};

/// The sum of one frame's highlights.
struct RimMixColor {
    Color m_InnerColor = Color::Black;
    Color m_OuterColor = Color::Black;
};

/// Fades one highlight in or out.
class RimColorMixer {
public:
    enum class State { None, FadeIn, FadeOut };

    void InitializeSO(const Ref<SORimColor>& source, State state, float duration);
    void InitializeHitSO(const Ref<SORimColorHit>& source, State state);

    const Ref<SORimColor>& ColorSource() const { return m_SO; }
    State MixState() const { return m_State; }
    /// A fade that is reversed goes on from the weight it had.
    void SetState(State state, float duration);
    void SetState(State state) { SetState(state, m_Duration); }

    /// Advances a frame and adds its share; false when it is idle.
    bool Update(RimMixColor& sum);

private:
    Ref<SORimColor> m_SO;
    State m_State = State::None;
    RimColor m_Color;
    float m_FadeTimer = 0;
    float m_Duration = 1;
};

/// The status highlights that several owners ask of one unit. It cross-fades to the most important.
class RimMixerStack {
public:
    static constexpr float FADE_DURATION = 0.25f;

    /// An owner has one request at a time; a second is ignored.
    void StartStatusHighlight(const Ref<Object>& owner, const Ref<SORimColorStacking>& colour);
    void StopStatusHighlight(const Ref<Object>& owner);
    /// False when nothing shows.
    bool Update(RimMixColor& sum);

    /// Valid until a mixer is made for another colour.
    RimColorMixer& GetMixer(const Ref<SORimColorStacking>& colour);
    /// To nothing, for an empty colour.
    void CrossFade(const Ref<SORimColorStacking>& colour);

private:
    Ref<SORimColorStacking> HighestRequest() const;

    OrderedMap<Ref<Object>, Ref<SORimColorStacking>> m_Requests;
    std::vector<RimColorMixer> m_Mixers;
    Ref<SORimColorStacking> m_Top;
};
