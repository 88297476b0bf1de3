#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

// Both masks keep pointers from whatever lies outside their rectangle. Neither reaches into a canvas that overrides
// sorting.

/// Shows its children only where its own graphic is not transparent. It costs three draw calls.
class Mask : public UiBehaviour {
    QUOR_TYPE(Mask);

public:
    bool ShowGraphic() const { return m_ShowGraphic; }
    void SetShowGraphic(bool show) { SetAndRedraw(m_ShowGraphic, show); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_ShowGraphic = true;
};

/// Clips its children to its rectangle, which must not be rotated against the canvas. It needs no graphic.
class RectMask : public UiBehaviour {
    QUOR_TYPE(RectMask);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
