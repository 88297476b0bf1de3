/*
 * Defines two timed steps for widgets: one resizes a layout element, the other counts a number up
 * or down in a text. Both refuse to play in TryPlay when their component is absent, and the update
 * code depends on that because it uses the references untested. Values are interpolated from a
 * stored start to the target.
 */
#include "engine/base/strings.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_element.h"
#include "ui/animation/steps/step_support.h"

using engine::LayoutElement;
using engine::SceneObject;

/// Moves the preferred size of the object's layout element.
class DererevLayoutElement : public DererevTween<DererevLayoutElement, DererevTimedTween> {
    QUOR_TYPE(DererevLayoutElement);

public:
    /// With `TweenStart`, every tick moves on from wherever the element is.
    enum class OriginCache { Initialize, TweenStart };

    /// A negative size in a target is left alone.
    class LayoutElementValues {
        QUOR_TYPE(LayoutElementValues);

    public:
        LayoutElementValues() = default;
        explicit LayoutElementValues(const LayoutElement& element)
            : m_PreferredWidth(element.PreferredWidth()), m_PreferredHeight(element.PreferredHeight()) {}

        float PreferredWidth() const { return m_PreferredWidth; }
        float PreferredHeight() const { return m_PreferredHeight; }

    private:
        // The default of 1 is not negative, so a dimension that should be left alone has to be set
        // below zero.
        float m_PreferredWidth = 1;
        float m_PreferredHeight = 1;
    };

    class Player : public RizevTweenPlayer<DererevLayoutElement> {
        void OnInitialize() override {
            m_LayoutElement = Target().GetComponent<LayoutElement>();
            if (m_LayoutElement) m_InitialValues = LayoutElementValues(*m_LayoutElement);
        }

        bool TryPlay(const Ref<IRizevContext>&) override { return static_cast<bool>(m_LayoutElement); }

        void OnUpdateTween(float time, float) override {
            // Re-reading the start makes the share apply to the distance that is left. From 100
            // towards 200, two ticks with a share of 0.5 give 150 and then 175, where a fixed
            // start would give 150 both times.
            if (Animation().m_OriginCache == OriginCache::TweenStart)
                m_InitialValues = LayoutElementValues(*m_LayoutElement);
            const engine::Curve& curve = Animation().m_AnimationCurve;
            // Time is stretched to the curve's own length, so the curve may end anywhere: one that
            // ends at 2 is read at 1 when the tween is halfway. That is why validation here checks
            // only the component.
            const float share = curve.Evaluate(curve.EndTime() * time);
            if (const float width = Animation().m_TargetValues.PreferredWidth(); width >= 0) {
                m_LayoutElement->SetPreferredWidth(
                    engine::LerpUnclamped(m_InitialValues.PreferredWidth(), width, share));
            }
            if (const float height = Animation().m_TargetValues.PreferredHeight(); height >= 0) {
                m_LayoutElement->SetPreferredHeight(
                    engine::LerpUnclamped(m_InitialValues.PreferredHeight(), height, share));
            }
        }

        Ref<LayoutElement> m_LayoutElement;
        LayoutElementValues m_InitialValues;
    };

private:
    std::string OnEditorValidate(SceneObject& target) const override { return CheckComponent<LayoutElement>(target); }

    engine::Curve m_AnimationCurve = EasedRise();
    LayoutElementValues m_TargetValues;
    OriginCache m_OriginCache = OriginCache::Initialize;
};

QUOR_ENUM(DererevLayoutElement::OriginCache, Initialize, TweenStart);
QUOR_REGISTER(DererevLayoutElement::LayoutElementValues) {
    QUOR_FIELDS(m_PreferredWidth, m_PreferredHeight);
}
QUOR_REGISTER(DererevLayoutElement) {
    QUOR_FIELDS(m_AnimationCurve, m_TargetValues, m_OriginCache);
}

/// Counts the object's text from the whole number that it shows to that of a `RizevValueContext`.
class DererevIncrementNumber : public DererevTween<DererevIncrementNumber, DererevTimedTween> {
public:
    class Player : public RizevTweenPlayer<DererevIncrementNumber> {
        // Text that does not parse as a whole number refuses the play, as there is no start to
        // count from. m_Number begins at the number shown, so updates that still round to it leave
        // the text alone.
        bool TryPlay(const Ref<IRizevContext>& context) override {
            m_Context = Cast<RizevValueContext>(context);
            m_Text = Target().GetComponent<engine::Text>();
            if (!m_Context || !m_Text || !engine::TryParse(m_Text->GetText(), m_StartNumber)) return false;
            m_Number = m_StartNumber;
            return true;
        }

        void OnUpdateTween(float time, float) override {
            // The interpolation runs in double, which holds every 32-bit int exactly; float does
            // not above 16,777,216. From 100 to 200, a time of 0.25 shows 125.
            const int number = engine::RoundToInt(std::lerp(m_StartNumber, m_Context->IntValue(), double{time}));
            if (std::exchange(m_Number, number) != number) m_Text->SetText(std::to_string(number));
        }

        // Writes the exact target even after an interruption, wherever the count had got to.
        void OnEndTween(bool) override { m_Text->SetText(std::to_string(m_Context->IntValue())); }

        Ref<RizevValueContext> m_Context;
        Ref<engine::Text> m_Text;
        int m_StartNumber = 0;
        int m_Number = 0;
    };

private:
    std::string OnEditorValidate(SceneObject& target) const override { return CheckComponent<engine::Text>(target); }
};

QUOR_REGISTER(DererevIncrementNumber) {}
