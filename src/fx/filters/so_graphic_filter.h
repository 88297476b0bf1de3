#pragma once

#include <string>
#include <vector>

#include "core/util/assets/so_cache_name.h"

namespace engine {
class Graphic;
class Material;
} // namespace engine

/// An asset that restyles one UI graphic; its name is its ID. The kinds that only set a colour or a material, and the
/// set of filters, are in the source file: nothing but content names them.
class SOGraphicFilter : public Core::SOCacheName {
public:
    /// False for an absent graphic, and for one of a kind that the filter is not for.
    bool TryApplyTo(const Ref<engine::Graphic>& graphic) const;
    /// No kind undoes its change.
    bool TryRemoveFrom(const Ref<engine::Graphic>& graphic) const;

private:
    virtual bool TryApplyToInternal(engine::Graphic& graphic) const = 0;
    virtual bool TryRemoveFromInternal(engine::Graphic&) const { return true; }
};

/// Greys a graphic through its own material. A text, or a graphic without one, gets the filter's material.
class SOGraphicFilterApplyGreyscale : public SOGraphicFilter {
    QUOR_TYPE(SOGraphicFilterApplyGreyscale);

    bool TryApplyToInternal(engine::Graphic& graphic) const override;

    Ref<engine::Material> m_GreyscaleMaterial;
    std::string m_ValueName = "_Desaturate";
    float m_Value = 1;
};

/// Gives a greyed graphic its colours back.
class SOGraphicFilterRemoveGreyscale : public SOGraphicFilter {
    QUOR_TYPE(SOGraphicFilterRemoveGreyscale);

    bool TryApplyToInternal(engine::Graphic& graphic) const override;

    std::string m_ValueName = "_Desaturate";
};
