/*
 * Steps that change how graphics look while a controller plays: alpha, colour, greyscale and the
 * shadows of texts. Their players look up components once, at binding, and the hooks then read
 * curves and flags from the shared definition. Graphics added below the object later are therefore
 * not touched. The colour steps leave the work to the player of DererevRecolor and supply just the
 * target colour and the accepted class.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "ui/animation/steps/recolor_step.h"
#include "ui/util/core_ui_util.h"

using engine::Curve;
using engine::Graphic;
using engine::Image;
using engine::SceneObject;
using engine::Text;

/// Fades the object through its canvas group, which it gets if it has none.
class DererevAlpha : public DererevTween<DererevAlpha> {
    QUOR_TYPE(DererevAlpha);

public:
    class Player : public RizevTweenPlayer<DererevAlpha> {
        void OnInitialize() override {
            if (!Target().TryGetComponent(m_CanvasGroup)) m_CanvasGroup = Target().AddComponent<engine::CanvasGroup>();
        }

        // There is no end hook, so a fade that is interrupted leaves the alpha at the last value
        // set.
        void OnUpdateTween(float time, float) override {
            m_CanvasGroup->SetAlpha(Animation().m_AlphaCurve.Evaluate(time));
        }

        Ref<engine::CanvasGroup> m_CanvasGroup;
    };

private:
    std::string OnEditorValidate(SceneObject&) const override { return CheckCurves({&m_AlphaCurve}); }

    Curve m_AlphaCurve = EasedRise();
};

QUOR_REGISTER(DererevAlpha) {
    QUOR_FIELDS(m_AlphaCurve);
}

QUOR_REGISTER(DererevRecolor) {
    QUOR_FIELDS(m_FromSourceToColor, m_RestoreSourceOnEnd, m_Recursive);
}

/// Recolours towards a gradient.
class DererevColorBase : public DererevRecolor {
    QUOR_TYPE(DererevColorBase);

    // The source colour is not needed here, as the base blends it in: at a blend of 0.25 the
    // result is three quarters source and one quarter gradient.
    Color ColorAt(float time, const Color&) const override { return m_ColorOverTime.Evaluate(time); }

    engine::Gradient m_ColorOverTime;
};

QUOR_REGISTER(DererevColorBase) {
    QUOR_FIELDS(m_ColorOverTime);
}

class DererevColorGraphic : public DererevRecolorOf<DererevColorBase, Graphic> {};
class DererevColorImage : public DererevRecolorOf<DererevColorBase, Image> {};
class DererevColorText : public DererevRecolorOf<DererevColorBase, Text> {};

QUOR_REGISTER(DererevColorGraphic) {}
QUOR_REGISTER(DererevColorImage) {}
QUOR_REGISTER(DererevColorText) {}

/// Greys images out for as long as it plays.
class DererevGreyscale : public DererevTween<DererevGreyscale> {
    QUOR_TYPE(DererevGreyscale);

public:
    class Player : public RizevTweenPlayer<DererevGreyscale> {
        void OnInitialize() override { m_Components = GatherComponents<Image>(Target(), Animation().m_Recursive); }
        bool TryPlay(const Ref<IRizevContext>&) override { return !m_Components.empty(); }
        // An empty amount equals no number, so the first update of each run reaches the images
        // even if it repeats the last amount of the run before.
        void OnStartTween() override { m_Amount.reset(); }
        void OnUpdateTween(float time, float) override { SetAmount(Animation().m_GreyScaleAmount.Evaluate(time)); }
        // Runs after an interruption as well, so the grey does not outlast the step.
        void OnEndTween(bool) override { SetAmount(0); }

        void SetAmount(float amount) {
            // Each change makes new materials and redraws the canvas, which a steady loop must not do in every frame.
            if (std::exchange(m_Amount, amount) == amount) return;
            for (const auto& image : m_Components) {
                // An image may be gone since binding.
                if (image) Core::UIUtil::SetGreyscale(*image, amount);
            }
        }

        std::vector<Ref<Image>> m_Components;
        std::optional<float> m_Amount;
    };

private:
    std::string OnEditorValidate(SceneObject& target) const override {
        const std::string error = CheckComponent<Image>(target, m_Recursive);
        return error.empty() ? CheckCurves({&m_GreyScaleAmount}) : error;
    }

    Curve m_GreyScaleAmount = FlatCurve(1);
    bool m_Recursive = false;
};

QUOR_REGISTER(DererevGreyscale) {
    QUOR_FIELDS(m_GreyScaleAmount, m_Recursive);
}

/// Switches the shadows of the texts below the object, as soon as the controller plays. It never finishes.
class DererevTextShadow : public Dererev<DererevTextShadow> {
    QUOR_TYPE(DererevTextShadow);

public:
    // The inherited OnUpdate returns true, so a controller that waits for this step goes on until
    // it is stopped.
    class Player : public RizevPlayer<DererevTextShadow> {
        void OnInitialize() override {
            for (const auto& text : GatherComponents<Text>(Target(), true)) {
                if (auto shadow = text->GetComponent<engine::Shadow>()) m_Shadows.push_back(std::move(shadow));
            }
        }

        // Uses the hook before the start time, so the timing does not delay the switch. Nothing
        // switches the shadows back at the end.
        void OnPreStart() override {
            for (const auto& shadow : m_Shadows) {
                if (shadow) shadow->SetEnabled(Animation().m_EnableComponentOnPlay);
            }
        }

        std::vector<Ref<engine::Shadow>> m_Shadows;
    };

private:
    std::string OnEditorValidate(SceneObject& target) const override {
        return CheckComponent<engine::Shadow>(target, true);
    }

    // By default the step turns shadows off.
    bool m_EnableComponentOnPlay = false;
};

QUOR_REGISTER(DererevTextShadow) {
    QUOR_FIELDS(m_EnableComponentOnPlay);
}
