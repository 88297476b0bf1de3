#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/colors/so_color_value.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "ui/animation/steps/step_support.h"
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

/// Blends graphics from the colours that they have at its start towards another.
class DererevRecolor : public DererevTween<DererevRecolor> {
    QUOR_TYPE(DererevRecolor);

public:
    class Player : public RizevTweenPlayer<DererevRecolor> {
        void OnInitialize() override {
            m_Components = Animation().Gather(Target());
            m_SourceColors.resize(m_Components.size());
        }

        bool TryPlay(const Ref<IRizevContext>&) override { return !m_Components.empty(); }

        void OnStartTween() override {
            ForEachGraphic([](Graphic& graphic, Color& source) { source = graphic.GetColor(); });
        }

        void OnUpdateTween(float time, float) override {
            const float blend = Animation().m_FromSourceToColor.Evaluate(time);
            ForEachGraphic([&](Graphic& graphic, Color& source) {
                graphic.SetColor(Lerp(source, Animation().ColorAt(time, source), blend));
            });
        }

        void OnEndTween(bool interrupted) override {
            if (Animation().m_RestoreSourceOnEnd) {
                ForEachGraphic([](Graphic& graphic, Color& source) { graphic.SetColor(source); });
            } else if (interrupted) {
                Complete();
            }
        }

        template <class Visit>
        void ForEachGraphic(Visit visit) {
            for (size_t i = 0; i < m_Components.size(); ++i) {
                if (m_Components[i]) visit(*m_Components[i], m_SourceColors[i]);
            }
        }

        std::vector<Ref<Graphic>> m_Components;
        std::vector<Color> m_SourceColors;
    };

protected:
    virtual bool Accepts(const Graphic& graphic) const = 0;
    virtual Color ColorAt(float time, const Color& source) const = 0;

private:
    std::string OnEditorValidate(SceneObject& target) const override {
        if (Gather(target).empty()) return target.Name() + " has no graphic for " + TypeName();
        return CheckCurves({&m_FromSourceToColor});
    }

    std::vector<Ref<Graphic>> Gather(SceneObject& target) const {
        auto graphics = GatherComponents<Graphic>(target, m_Recursive);
        std::erase_if(graphics, [this](const Ref<Graphic>& graphic) { return !Accepts(*graphic); });
        return graphics;
    }

    Curve m_FromSourceToColor = EasedRise();
    bool m_RestoreSourceOnEnd = false;
    bool m_Recursive = false;
};

QUOR_REGISTER(DererevRecolor) {
    QUOR_FIELDS(m_FromSourceToColor, m_RestoreSourceOnEnd, m_Recursive);
}

/// Recolours towards a gradient.
class DererevColorBase : public DererevRecolor {
    QUOR_TYPE(DererevColorBase);

    Color ColorAt(float time, const Color&) const override { return m_ColorOverTime.Evaluate(time); }

    engine::Gradient m_ColorOverTime;
};

QUOR_REGISTER(DererevColorBase) {
    QUOR_FIELDS(m_ColorOverTime);
}

/// Recolours from one palette colour to another; the graphic's own stands in for one that is not set.
class DererevSOColorBase : public DererevRecolor {
    QUOR_TYPE(DererevSOColorBase);

    Color ColorAt(float time, const Color& source) const override {
        return Lerp(m_StartColor ? m_StartColor->GetColor() : source, m_EndColor ? m_EndColor->GetColor() : source,
                    time);
    }

    Ref<SOColorValue> m_StartColor;
    Ref<SOColorValue> m_EndColor;
};

QUOR_REGISTER(DererevSOColorBase) {
    QUOR_FIELDS(m_StartColor, m_EndColor);
}

/// Limits a recolouring to one class of graphic.
template <class Base, class TGraphic>
class DererevRecolorOf : public Base {
    bool Accepts(const Graphic& graphic) const override { return Is<TGraphic>(&graphic); }
};

class DererevColorGraphic : public DererevRecolorOf<DererevColorBase, Graphic> {};
class DererevColorImage : public DererevRecolorOf<DererevColorBase, Image> {};
class DererevColorText : public DererevRecolorOf<DererevColorBase, Text> {};
class DererevSOColorGraphic : public DererevRecolorOf<DererevSOColorBase, Graphic> {};
class DererevSOColorImage : public DererevRecolorOf<DererevSOColorBase, Image> {};
class DererevSOColorText : public DererevRecolorOf<DererevSOColorBase, Text> {};

QUOR_REGISTER(DererevColorGraphic) {}
QUOR_REGISTER(DererevColorImage) {}
QUOR_REGISTER(DererevColorText) {}
QUOR_REGISTER(DererevSOColorGraphic) {}
QUOR_REGISTER(DererevSOColorImage) {}
QUOR_REGISTER(DererevSOColorText) {}

/// Greys images out for as long as it plays.
class DererevGreyscale : public DererevTween<DererevGreyscale> {
    QUOR_TYPE(DererevGreyscale);

public:
    class Player : public RizevTweenPlayer<DererevGreyscale> {
        void OnInitialize() override { m_Components = GatherComponents<Image>(Target(), Animation().m_Recursive); }
        bool TryPlay(const Ref<IRizevContext>&) override { return !m_Components.empty(); }
        void OnStartTween() override { m_Amount.reset(); }
        void OnUpdateTween(float time, float) override { SetAmount(Animation().m_GreyScaleAmount.Evaluate(time)); }
        void OnEndTween(bool) override { SetAmount(0); }

        void SetAmount(float amount) {
            // Each change makes new materials and redraws the canvas, which a steady loop must not do in every frame.
            if (std::exchange(m_Amount, amount) == amount) return;
            for (const auto& image : m_Components) {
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
    class Player : public RizevPlayer<DererevTextShadow> {
        void OnInitialize() override {
            for (const auto& text : GatherComponents<Text>(Target(), true)) {
                if (auto shadow = text->GetComponent<engine::Shadow>()) m_Shadows.push_back(std::move(shadow));
            }
        }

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

    bool m_EnableComponentOnPlay = false;
};

QUOR_REGISTER(DererevTextShadow) {
    QUOR_FIELDS(m_EnableComponentOnPlay);
}

/// Forces a filter onto the object's filter controllers, as soon as the controller plays. It never finishes.
class DererevSOGraphicFilter : public Dererev<DererevSOGraphicFilter> {
    QUOR_TYPE(DererevSOGraphicFilter);

public:
    class Player : public RizevPlayer<DererevSOGraphicFilter> {
        void OnInitialize() override {
            m_Controllers = GatherComponents<UIGraphicFilterController>(Target(), Animation().m_Recursive);
        }

        bool TryPlay(const Ref<IRizevContext>&) override {
            for (const auto& controller : m_Controllers) {
                if (controller) controller->ForceFilter(Animation().m_Filter);
            }
            return !m_Controllers.empty();
        }

        std::vector<Ref<UIGraphicFilterController>> m_Controllers;
    };

private:
    std::string OnEditorValidate(SceneObject& target) const override {
        return CheckComponent<UIGraphicFilterController>(target, m_Recursive);
    }

    Ref<SOGraphicFilter> m_Filter;
    bool m_Recursive = false;
};

QUOR_REGISTER(DererevSOGraphicFilter) {
    QUOR_FIELDS(m_Filter, m_Recursive);
}
