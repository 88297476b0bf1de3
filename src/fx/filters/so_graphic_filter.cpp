/*
 * The filter kinds that content can use to restyle a UI graphic. The public TryApplyTo and
 * TryRemoveFrom reject an absent graphic and pass the rest to a virtual method, whose result says
 * whether the filter suited the graphic. Colour and material filters accept any graphic;
 * SOGraphicFilterFor narrows them to one graphic type. SOGraphicFilterSet combines filters and
 * relies on those results to choose among them.
 */
#include "fx/filters/so_graphic_filter.h"

#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"

using engine::Graphic;
using engine::Image;
using engine::RawImage;
using engine::Text;

QUOR_REGISTER(SOGraphicFilter) {}

bool SOGraphicFilter::TryApplyTo(const Ref<Graphic>& graphic) const {
    return graphic && TryApplyToInternal(*graphic);
}

bool SOGraphicFilter::TryRemoveFrom(const Ref<Graphic>& graphic) const {
    return graphic && TryRemoveFromInternal(*graphic);
}

QUOR_REGISTER(SOGraphicFilterApplyGreyscale) {
    QUOR_FIELDS(m_GreyscaleMaterial, m_ValueName, m_Value);
}

bool SOGraphicFilterApplyGreyscale::TryApplyToInternal(Graphic& graphic) const {
    // A text never has its material's value changed; it falls through to the last branch and gets
    // the filter's material itself. Other graphics with a material are greyed in place, by default
    // with "_Desaturate" set to 1.
    if (graphic.GetMaterial() && !dynamic_cast<Text*>(&graphic)) {
        graphic.GetMaterial()->SetFloat(m_ValueName, m_Value);
    } else if (m_GreyscaleMaterial && !dynamic_cast<Text*>(&graphic)) {
        // Its own copy: removing the grey changes the material, which would bring back the colours of all that share
        // it.
        graphic.SetMaterial(m_GreyscaleMaterial->Copy());
    } else {
        graphic.SetMaterial(m_GreyscaleMaterial);
    }
    return true;
}

QUOR_REGISTER(SOGraphicFilterRemoveGreyscale) {
    QUOR_FIELDS(m_ValueName);
}

bool SOGraphicFilterRemoveGreyscale::TryApplyToInternal(Graphic& graphic) const {
    // Mirrors the apply step: a text loses the material it was given, while other graphics keep
    // theirs and only have the value set back to 0.
    if (dynamic_cast<Text*>(&graphic)) {
        graphic.SetMaterial(nullptr);
    } else if (graphic.GetMaterial()) {
        graphic.GetMaterial()->SetFloat(m_ValueName, 0);
    }
    return true;
}

/// Sets the colour of any graphic.
class SOGraphicFilterColor : public SOGraphicFilter {
    QUOR_TYPE(SOGraphicFilterColor);

protected:
    // Protected, so that SOGraphicFilterFor can call it once the type has been checked.
    bool TryApplyToInternal(Graphic& graphic) const override {
        graphic.SetColor(m_Color);
        return true;
    }

private:
    Color m_Color = Color::White;
};

QUOR_REGISTER(SOGraphicFilterColor) {
    QUOR_FIELDS(m_Color);
}

/// Sets the material of any graphic.
class SOGraphicFilterMaterial : public SOGraphicFilter {
    QUOR_TYPE(SOGraphicFilterMaterial);

protected:
    bool TryApplyToInternal(Graphic& graphic) const override {
        graphic.SetMaterial(m_Material);
        return true;
    }

private:
    Ref<engine::Material> m_Material;
};

QUOR_REGISTER(SOGraphicFilterMaterial) {
    QUOR_FIELDS(m_Material);
}

/// A filter that refuses every graphic but a `TGraphic`.
template <class TFilter, class TGraphic>
class SOGraphicFilterFor : public TFilter {
    // The type test comes first, so a refused graphic is left unchanged. The false result lets a
    // set move on to its next filter.
    bool TryApplyToInternal(Graphic& graphic) const override {
        return dynamic_cast<TGraphic*>(&graphic) && TFilter::TryApplyToInternal(graphic);
    }
};

// These add no members; each only pairs a change with the graphic type it accepts.
class SOGraphicFilterImageColor : public SOGraphicFilterFor<SOGraphicFilterColor, Image> {};
class SOGraphicFilterTextColor : public SOGraphicFilterFor<SOGraphicFilterColor, Text> {};
class SOGraphicRawFilterImageColor : public SOGraphicFilterFor<SOGraphicFilterColor, RawImage> {};
class SOGraphicFilterImageMaterial : public SOGraphicFilterFor<SOGraphicFilterMaterial, Image> {};
class SOGraphicFilterTextMaterial : public SOGraphicFilterFor<SOGraphicFilterMaterial, Text> {};
class SOGraphicFilterRawImageMaterial : public SOGraphicFilterFor<SOGraphicFilterMaterial, RawImage> {};

QUOR_REGISTER(SOGraphicFilterImageColor) {}
QUOR_REGISTER(SOGraphicFilterTextColor) {}
QUOR_REGISTER(SOGraphicRawFilterImageColor) {}
QUOR_REGISTER(SOGraphicFilterImageMaterial) {}
QUOR_REGISTER(SOGraphicFilterTextMaterial) {}
QUOR_REGISTER(SOGraphicFilterRawImageMaterial) {}

/// Tries several filters in order, and always succeeds.
class SOGraphicFilterSet : public SOGraphicFilter {
    QUOR_TYPE(SOGraphicFilterSet);

public:
    enum class ApplyActionType { FirstValid, AllValid };

private:
    // With FirstValid, a text colour filter followed by an image colour filter works for both
    // types: an image is refused by the first, coloured by the second, and the loop ends. AllValid
    // applies every filter that accepts the graphic, so a later one can overwrite an earlier one.
    bool TryApplyToInternal(Graphic& graphic) const override {
        for (const auto& filter : m_Transformers) {
            // The filter is applied before the mode is tested, so the mode only decides whether
            // the loop goes on.
            if (filter && filter->TryApplyTo(&graphic) && m_ApplyAction == ApplyActionType::FirstValid) break;
        }
        return true;
    }

    ApplyActionType m_ApplyAction = ApplyActionType::FirstValid;
    std::vector<Ref<SOGraphicFilter>> m_Transformers;
};

QUOR_ENUM(SOGraphicFilterSet::ApplyActionType, FirstValid, AllValid);

QUOR_REGISTER(SOGraphicFilterSet) {
    QUOR_FIELDS(m_ApplyAction, m_Transformers);
}
