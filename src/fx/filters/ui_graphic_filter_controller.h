#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Graphic;
}

class SOGraphicFilter;

/// Switches the filter of one graphic. It does nothing for an absent or unknown filter, or without the filter service.
class UIGraphicFilterController : public engine::Behaviour {
    QUOR_TYPE(UIGraphicFilterController);

public:
    /// Through the controller on the graphic's object, which gets one if it has none.
    static void Change(const Ref<engine::Graphic>& graphic, const Ref<SOGraphicFilter>& filter);

    const Ref<engine::Graphic>& TargetGraphic() const { return m_TargetGraphic; }

    /// These two pass over the filter that is current.
    void ChangeFilter(const std::string& name) { ChangeFilterInternal(name, false); }
    void ChangeFilter(const Ref<SOGraphicFilter>& filter);
    void ForceFilter(const Ref<SOGraphicFilter>& filter);
    void ChangeDefaultFilter() { ForceFilter(m_DefaultFilter); }

private:
    void Awake() override;
    void ChangeFilterInternal(const std::string& name, bool force);

    Ref<SOGraphicFilter> m_DefaultFilter;
    Ref<engine::Graphic> m_TargetGraphic;
    std::string m_CurrentFilterID;
};
