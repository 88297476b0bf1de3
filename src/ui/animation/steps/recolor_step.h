/*
 * Records the colour of each graphic when a run begins, then in each update sets a mix of that
 * colour and the one from ColorAt. A concrete step makes two decisions: Accepts picks the
 * graphics, and ColorAt gives the target at each moment. The player's two vectors run in parallel,
 * so one index stands for the same graphic in both.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphics/graphic.h"
#include "ui/animation/steps/step_support.h"

// The recolouring steps share one player. The colour kinds here and the palette kinds of the effects build on it.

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
            // Read anew in each run, so a run that follows an unrestored one blends from the
            // colours which that one left.
            ForEachGraphic([](engine::Graphic& graphic, Color& source) { source = graphic.GetColor(); });
        }

        void OnUpdateTween(float time, float) override {
            const float blend = Animation().m_FromSourceToColor.Evaluate(time);
            ForEachGraphic([&](engine::Graphic& graphic, Color& source) {
                // With a source channel of 0.2, a target of 1 and a blend of 0.5, the channel
                // becomes 0.6.
                graphic.SetColor(Lerp(source, Animation().ColorAt(time, source), blend));
            });
        }

        void OnEndTween(bool interrupted) override {
            // Restoring wins over completing. Without it, an interrupted run jumps to its last
            // frame, so the graphics do not stay at a colour halfway.
            if (Animation().m_RestoreSourceOnEnd) {
                ForEachGraphic([](engine::Graphic& graphic, Color& source) { graphic.SetColor(source); });
            } else if (interrupted) {
                Complete();
            }
        }

        template <class Visit>
        void ForEachGraphic(Visit visit) {
            for (size_t i = 0; i < m_Components.size(); ++i) {
                // A graphic that is gone is skipped but keeps its slot, or the later source
                // colours would move to the wrong graphics.
                if (m_Components[i]) visit(*m_Components[i], m_SourceColors[i]);
            }
        }

        std::vector<Ref<engine::Graphic>> m_Components;
        std::vector<Color> m_SourceColors;
    };

protected:
    // The player asks this once, at binding, so a graphic whose answer changes later stays in or
    // out.
    virtual bool Accepts(const engine::Graphic& graphic) const = 0;
    virtual Color ColorAt(float time, const Color& source) const = 0;

private:
    std::string OnEditorValidate(engine::SceneObject& target) const override {
        if (Gather(target).empty()) return target.Name() + " has no graphic for " + TypeName();
        return CheckCurves({&m_FromSourceToColor});
    }

    std::vector<Ref<engine::Graphic>> Gather(engine::SceneObject& target) const {
        auto graphics = GatherComponents<engine::Graphic>(target, m_Recursive);
        std::erase_if(graphics, [this](const Ref<engine::Graphic>& graphic) { return !Accepts(*graphic); });
        return graphics;
    }

    engine::Curve m_FromSourceToColor = EasedRise();
    bool m_RestoreSourceOnEnd = false;
    bool m_Recursive = false;
};

/// Limits a recolouring to one class of graphic.
template <class Base, class TGraphic>
class DererevRecolorOf : public Base {
    bool Accepts(const engine::Graphic& graphic) const override { return Is<TGraphic>(&graphic); }
};
