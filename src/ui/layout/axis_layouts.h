#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

// These line children up by themselves, after each frame's updates and outside the engine's layout pass. They change
// only their own axis.
namespace Core::UI {

/// Has a `UILayout` leave its object out, even while this is disabled.
class UIIgnoreLayout : public engine::Behaviour {
public:
    static bool IsIgnoringLayout(const Ref<engine::Transform>& transform);
};

/// What the one-axis layouts share.
class AxisLayout : public engine::Behaviour {
    QUOR_TYPE(AxisLayout);

protected:
    enum class Rule { None, Center, Start, End, Stretch, Ends };

    /// Collects the children and gives each its slot.
    void LayOut(engine::UiAxis axis, Rule rule);

    /// Place by the children's sizes, not by their index.
    bool m_SizeBased = false;
    bool m_IgnoreDisabled = false;
    /// The children's sizes with spacing and padding, as of the last pass.
    float m_SummedAlignmentDimension = 0;
    float m_Spacing = 0;

private:
    virtual bool Includes(const engine::RectTransform& child) const { return true; }
    virtual float Measure(const engine::RectTransform& child, engine::UiAxis axis) const = 0;
    /// How much of one spacing belongs to each child's own slot, in a centred row.
    virtual float SlotSpacing() const = 0;
    /// Where along the child, from 0 to 1, its position is measured; gives how far its pivot lies beyond that.
    virtual float PrepareChild(engine::RectTransform& child, engine::UiAxis axis, float edge) const = 0;

    void UpdateChildRectTransforms(engine::UiAxis axis);
    void Stretch(engine::RectTransform& child, engine::UiAxis axis, float index, float count) const;
    void Align(engine::RectTransform& child, engine::UiAxis axis, Rule rule, float index, float count) const;
    void AlignSizeBased(engine::RectTransform& child, engine::UiAxis axis, Rule rule);

    bool m_ReverseOrder = false;
    float m_Padding = 0;
    float m_Offset = 0;
    std::vector<Ref<engine::RectTransform>> m_ChildRectTransforms;
};

/// Works along either axis, respects the children's pivots and scales, and can size itself to them.
class UILayout : public AxisLayout {
    QUOR_TYPE(UILayout);

public:
    /// The sign gives the axis, and the magnitude the rule.
    enum class Alignment {
        None = 0,
        Horizontal_Center = 1,
        Horizontal_Left = 2,
        Horizontal_Right = 3,
        Horizontal_Stretch = 4,
        Horizontal_Ends = 5,
        Vertical_Center = -1,
        Vertical_Bottom = -2,
        Vertical_Top = -3,
        Vertical_Stretch = -4,
        Vertical_Ends = -5,
    };

    UILayout() { m_SizeBased = m_IgnoreDisabled = true; }

    /// Does nothing for an object without one.
    static void ForceLayoutUpdate(const Ref<engine::SceneObject>& object);
    void ApplyLayout();

private:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
    bool Includes(const engine::RectTransform& child) const override;
    float Measure(const engine::RectTransform& child, engine::UiAxis axis) const override;
    float SlotSpacing() const override { return 0; }
    float PrepareChild(engine::RectTransform& child, engine::UiAxis axis, float edge) const override;

    Alignment m_Alignment = Alignment::None;
    bool m_SizeBasedResizing = false;
    bool m_IgnoreScale = false;
    bool m_AutoUpdateLayout = true;
};

/// The simpler kind, which moves the children's pivots to where it needs them.
class PivotingLayout : public AxisLayout {
protected:
    /// `alignment` counts centre, start, end, stretch.
    void Apply(engine::UiAxis axis, int alignment) { LayOut(axis, static_cast<Rule>(alignment + 1)); }

private:
    float Measure(const engine::RectTransform& child, engine::UiAxis axis) const override;
    float SlotSpacing() const override { return m_Spacing; }
    float PrepareChild(engine::RectTransform& child, engine::UiAxis axis, float edge) const override;
};

class UIHorizontalLayout : public PivotingLayout {
    QUOR_TYPE(UIHorizontalLayout);

public:
    enum class Alignment { Center, Left, Right, Stretch };

private:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override { Apply(engine::UiAxis::Horizontal, static_cast<int>(m_Alignment)); }

    Alignment m_Alignment = Alignment::Center;
};

class UIVerticalLayout : public PivotingLayout {
    QUOR_TYPE(UIVerticalLayout);

public:
    enum class Alignment { Center, Bottom, Top, Stretch };

private:
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override { Apply(engine::UiAxis::Vertical, static_cast<int>(m_Alignment)); }

    Alignment m_Alignment = Alignment::Center;
};

} // namespace Core::UI
