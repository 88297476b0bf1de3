/*
 * Tweens that write properties of UI graphics' materials. The base class picks the graphics, gives
 * them their own materials, takes a snapshot at the start and restores or completes at the end. A
 * subclass supplies the property names, the write for one of them and, for anything but a float,
 * the matching restore. Write receives an index into Names, so the two must agree on order and
 * count.
 */
#include "engine/gfx/material.h"
#include "engine/ui/graphics/graphic.h"
#include "fx/filters/graphic_material_instance.h"
#include "ui/animation/steps/step_support.h"

using engine::Curve;
using engine::Graphic;
using engine::Material;

/// Drives properties of graphics' materials. Each graphic first gets a copy of its own.
class DererevMaterialTween : public DererevTween<DererevMaterialTween> {
    QUOR_TYPE(DererevMaterialTween);

public:
    class Player : public RizevTweenPlayer<DererevMaterialTween> {
        // The graphics are gathered once, but TryPlay decides anew at each play which of them
        // qualify, since their materials may have changed.
        void OnInitialize() override { m_AllGraphics = GatherComponents<Graphic>(Target(), Animation().m_Recursive); }

        bool TryPlay(const Ref<IRizevContext>&) override {
            // This also drops the snapshots of the previous play.
            m_Graphics.clear();
            for (const auto& graphic : m_AllGraphics) {
                if (!Animation().Qualifies(graphic)) continue;
                // Graphics can share one material, and writing to a shared one would change each
                // graphic that uses it. The copy therefore has to exist before the first write.
                GraphicMaterialInstance::InstatiateCopy(*graphic);
                // The snapshot stays null until OnStartTween fills it.
                m_Graphics.push_back({graphic});
            }
            return !m_Graphics.empty();
        }

        void OnStartTween() override {
            // Taken as the tween starts and not in TryPlay, so a change made to the material
            // during a start delay counts as part of the initial values.
            ForEachMaterial([](Material& material, Ref<Material>& initial) { initial = material.Copy(); });
        }

        void OnUpdateTween(float time, float) override {
            ForEachMaterial([&](Material& material, Ref<Material>&) {
                for (size_t i = 0; i < Animation().Names().size(); ++i) Animation().Write(material, i, time);
            });
        }

        void OnEndTween(bool interrupted) override {
            // Restoring takes precedence over completing: with the option set, a tween ends at its
            // initial values whether interrupted or not. Otherwise an interrupted one is
            // completed, and one that ran its course keeps what its last update wrote.
            if (Animation().m_RestoreInitialValueOnEnd) {
                ForEachMaterial([&](Material& material, Ref<Material>& initial) {
                    // Without a snapshot, the tween was ended before its start and there is
                    // nothing to put back.
                    if (!initial) return;
                    // Only the named properties are put back, so other changes made to the
                    // material during the tween survive.
                    for (const std::string& name : Animation().Names()) Animation().Restore(material, *initial, name);
                });
            } else if (interrupted) {
                Complete();
            }
        }

        template <class Visit>
        void ForEachMaterial(Visit visit) {
            for (auto& [graphic, initial] : m_Graphics) {
                // The material is fetched from the graphic at each visit, so writes go to the one
                // it has now. A graphic that has lost its material is passed over.
                if (graphic && graphic->GetMaterial()) visit(*graphic->GetMaterial(), initial);
            }
        }

        struct Animated {
            Ref<Graphic> Target;
            Ref<Material> InitialValues;
        };

        std::vector<Ref<Graphic>> m_AllGraphics;
        std::vector<Animated> m_Graphics;
    };

protected:
    /// The properties that have a value to take.
    virtual std::span<const std::string> Names() const = 0;
    // The index is below the size of Names, and time is the tween's time as OnUpdateTween receives
    // it.
    virtual void Write(Material& material, size_t index, float time) const = 0;
    // Handles floats only. A subclass that writes another type must override this, as the colour
    // array does, or the restore would read and write the wrong kind of property.
    virtual void Restore(Material& material, const Material& initial, const std::string& name) const {
        material.SetFloat(name, initial.GetFloat(name));
    }

private:
    std::string OnEditorValidate(engine::SceneObject& target) const override {
        if (Names().empty() || ContainsItem(Names(), "")) return "A property needs a name and a value";
        const auto qualifies = [this](const Ref<Graphic>& graphic) { return Qualifies(graphic); };
        if (std::ranges::any_of(GatherComponents<Graphic>(target, m_Recursive), qualifies)) return {};
        return target.Name() + " has no graphic whose material has " + Names().front();
    }

    bool Qualifies(const Ref<Graphic>& graphic) const {
        // Only the first name is looked up, so a material that lacks one of the later properties
        // still qualifies. The test for an empty list has to come before front().
        return graphic && graphic->GetMaterial() && !Names().empty() &&
               graphic->GetMaterial()->HasProperty(Names().front());
    }

    bool m_RestoreInitialValueOnEnd = false;
    bool m_Recursive = false;
};

QUOR_REGISTER(DererevMaterialTween) {
    QUOR_FIELDS(m_RestoreInitialValueOnEnd, m_Recursive);
}

/// Drives one number of a material by a curve.
class DererevGraphicMaterialProperty : public DererevMaterialTween {
    QUOR_TYPE(DererevGraphicMaterialProperty);

    // The span points at the member itself and always holds one entry, even while the name is
    // empty. Validation is what reports an empty name.
    std::span<const std::string> Names() const override { return {&m_PropertyName, 1}; }
    void Write(Material& material, size_t, float time) const override {
        material.SetFloat(m_PropertyName, m_PropertyValue.Evaluate(time));
    }

    std::string m_PropertyName;
    Curve m_PropertyValue = EasedRise();
};

QUOR_REGISTER(DererevGraphicMaterialProperty) {
    QUOR_FIELDS(m_PropertyName, m_PropertyValue);
}

/// Drives several numbers of a material, each by its curve.
class DererevGraphicMaterialPropertyArray : public DererevMaterialTween {
    QUOR_TYPE(DererevGraphicMaterialPropertyArray);

    std::span<const std::string> Names() const override {
        // The shorter list sets the count: three names with two curves give two properties, and
        // the third name is neither written nor restored. This keeps the index within both lists
        // in Write.
        return {m_PropertyName.data(), std::min(m_PropertyName.size(), m_PropertyValue.size())};
    }
    void Write(Material& material, size_t index, float time) const override {
        material.SetFloat(m_PropertyName[index], m_PropertyValue[index].Evaluate(time));
    }

    std::vector<std::string> m_PropertyName;
    std::vector<Curve> m_PropertyValue;
};

QUOR_REGISTER(DererevGraphicMaterialPropertyArray) {
    QUOR_FIELDS(m_PropertyName, m_PropertyValue);
}

/// Holds several colours of a material at fixed values.
class DererevGraphicMaterialColorArray : public DererevMaterialTween {
    QUOR_TYPE(DererevGraphicMaterialColorArray);

    std::span<const std::string> Names() const override {
        // Names and colours pair up by position, and a surplus in either list is ignored.
        return {m_PropertyName.data(), std::min(m_PropertyName.size(), m_PropertyColor.size())};
    }
    // Time plays no part, but the colours are written again at each update, so another writer's
    // change to them lasts only until the next one.
    void Write(Material& material, size_t index, float) const override {
        material.SetColor(m_PropertyName[index], m_PropertyColor[index]);
    }
    void Restore(Material& material, const Material& initial, const std::string& name) const override {
        material.SetColor(name, initial.GetColor(name));
    }

    std::vector<std::string> m_PropertyName;
    std::vector<Color> m_PropertyColor;
};

QUOR_REGISTER(DererevGraphicMaterialColorArray) {
    QUOR_FIELDS(m_PropertyName, m_PropertyColor);
}
