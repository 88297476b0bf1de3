#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

/// Overrules the sizes that its object's other components ask for. A negative value leaves that size to them.
class LayoutElement : public UiBehaviour {
    QUOR_TYPE(LayoutElement);

public:
    bool IgnoreLayout() const { return m_IgnoreLayout; }
    float MinWidth() const { return m_MinWidth; }
    float MinHeight() const { return m_MinHeight; }
    float PreferredWidth() const { return m_PreferredWidth; }
    float PreferredHeight() const { return m_PreferredHeight; }
    float FlexibleWidth() const { return m_FlexibleWidth; }
    float FlexibleHeight() const { return m_FlexibleHeight; }

    void SetIgnoreLayout(bool ignore) { SetAndLayOut(m_IgnoreLayout, ignore); }
    void SetMinWidth(float width) { SetAndLayOut(m_MinWidth, width); }
    void SetMinHeight(float height) { SetAndLayOut(m_MinHeight, height); }
    void SetPreferredWidth(float width) { SetAndLayOut(m_PreferredWidth, width); }
    void SetPreferredHeight(float height) { SetAndLayOut(m_PreferredHeight, height); }
    void SetFlexibleWidth(float share) { SetAndLayOut(m_FlexibleWidth, share); }
    void SetFlexibleHeight(float share) { SetAndLayOut(m_FlexibleHeight, share); }

    LayoutSizes WantedSizes(UiAxis axis) const override;
    int LayoutPriority() const override { return 1; }
    bool IgnoresLayout() const override { return m_IgnoreLayout; }

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1;
    float m_MinHeight = -1;
    float m_PreferredWidth = -1;
    float m_PreferredHeight = -1;
    float m_FlexibleWidth = -1;
    float m_FlexibleHeight = -1;
};

enum class FitMode { None, Min, Preferred };

/// Sizes its own rectangle, about the pivot, to what the object asks for. It yields to a parent group that controls
/// that size.
class ContentFitter : public UiBehaviour {
    QUOR_TYPE(ContentFitter);

public:
    FitMode Mode(UiAxis axis) const { return axis == UiAxis::Horizontal ? m_Width : m_Height; }
    void SetMode(UiAxis axis, FitMode mode) { SetAndLayOut(axis == UiAxis::Horizontal ? m_Width : m_Height, mode); }

    void Fit(UiAxis axis) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    FitMode m_Width = FitMode::None;
    FitMode m_Height = FitMode::None;
};

} // namespace engine
