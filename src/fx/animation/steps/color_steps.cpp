/*
 * Steps that change the colours of UI graphics. The recolour steps compute a colour from the
 * tween's time each time they are asked, while the filter step does its whole work in TryPlay. The
 * palette colours are read through their assets at each call, so a change to an asset shows in a
 * tween that is already running.
 */
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/colors/so_color_value.h"
#include "fx/filters/so_graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "ui/animation/steps/recolor_step.h"

using engine::Graphic;
using engine::Image;
using engine::SceneObject;
using engine::Text;

/// Recolours from one palette colour to another; the graphic's own stands in for one that is not set.
class DererevSOColorBase : public DererevRecolor {
    QUOR_TYPE(DererevSOColorBase);

    Color ColorAt(float time, const Color& source) const override {
        // Each end falls back on its own. With only m_EndColor set, time 0.25 gives three quarters
        // of the source and one quarter of the palette colour; with neither set, the source comes
        // back unchanged.
        return Lerp(m_StartColor ? m_StartColor->GetColor() : source, m_EndColor ? m_EndColor->GetColor() : source,
                    time);
    }

    Ref<SOColorValue> m_StartColor;
    Ref<SOColorValue> m_EndColor;
};

QUOR_REGISTER(DererevSOColorBase) {
    QUOR_FIELDS(m_StartColor, m_EndColor);
}

// These three share the fields and the blend of the base and differ only in the graphic class they
// name.
class DererevSOColorGraphic : public DererevRecolorOf<DererevSOColorBase, Graphic> {};
class DererevSOColorImage : public DererevRecolorOf<DererevSOColorBase, Image> {};
class DererevSOColorText : public DererevRecolorOf<DererevSOColorBase, Text> {};

QUOR_REGISTER(DererevSOColorGraphic) {}
QUOR_REGISTER(DererevSOColorImage) {}
QUOR_REGISTER(DererevSOColorText) {}

/// Forces a filter onto the object's filter controllers, as soon as the controller plays. It never finishes.
class DererevSOGraphicFilter : public Dererev<DererevSOGraphicFilter> {
    QUOR_TYPE(DererevSOGraphicFilter);

public:
    class Player : public RizevPlayer<DererevSOGraphicFilter> {
        void OnInitialize() override {
            // Gathered once, so a controller added to the object later is not reached by this
            // player.
            m_Controllers = GatherComponents<UIGraphicFilterController>(Target(), Animation().m_Recursive);
        }

        bool TryPlay(const Ref<IRizevContext>&) override {
            for (const auto& controller : m_Controllers) {
                // A null filter is passed on as it is, and validation does not ask for one.
                if (controller) controller->ForceFilter(Animation().m_Filter);
            }
            // Without a controller to force, the step reports that it did not play.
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
