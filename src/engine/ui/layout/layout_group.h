#pragma once

#include <array>
#include <vector>

#include "engine/text/text_settings.h"
#include "engine/ui/padding.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

/// The base of the components that place their object's children. Positions count from the left and the top edge.
class LayoutGroup : public UiBehaviour {
    QUOR_TYPE(LayoutGroup);

public:
    const Padding& GetPadding() const { return m_Padding; }
    void SetPadding(const Padding& padding) { SetAndLayOut(m_Padding, padding); }
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor alignment) { SetAndLayOut(m_ChildAlignment, alignment); }

    /// A pass calls `Measure` and then `Arrange` for the horizontal axis, then both for the vertical one.
    /// An override calls the base first, which collects the layout children.
    virtual void Measure(UiAxis axis);
    virtual void Arrange(UiAxis axis) = 0;
    virtual bool ControlsChildSize(UiAxis) const { return false; }

    LayoutSizes WantedSizes(UiAxis axis) const override { return m_Sizes.at(static_cast<size_t>(axis)); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// The active children that don't ignore layout.
    const std::vector<Ref<RectTransform>>& LayoutChildren() const { return m_Children; }
    /// What the group asks for, padding included.
    void ReportSizes(UiAxis axis, const LayoutSizes& sizes) { m_Sizes.at(static_cast<size_t>(axis)) = sizes; }
    /// 0 for left or upper, 0.5 for the middle, 1 for right or lower.
    float AlignmentOn(UiAxis axis) const;
    /// Its size without the padding.
    float InnerSize(UiAxis axis) const;
    /// Where content of this extent begins, given the padding and the alignment.
    float StartOffset(UiAxis axis, float extent) const;
    /// Anchors a child to the upper left corner and puts its leading edge at `position`.
    static void PlaceChild(RectTransform& child, UiAxis axis, float position);
    static void PlaceChild(RectTransform& child, UiAxis axis, float position, float size);

private:
    Padding m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperCenter;

    std::vector<Ref<RectTransform>> m_Children;
    std::array<LayoutSizes, 2> m_Sizes;
};

/// Lines children up. Along an axis that it controls, a child is sized by what it asks for; along any other it keeps
/// its own size.
class LinearLayoutGroup : public LayoutGroup {
    QUOR_TYPE(LinearLayoutGroup);

public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { SetAndLayOut(m_Spacing, spacing); }
    bool ReverseArrangement() const { return m_ReverseArrangement; }
    void SetReverseArrangement(bool reverse) { SetAndLayOut(m_ReverseArrangement, reverse); }

    void Measure(UiAxis axis) override;
    void Arrange(UiAxis axis) override;
    bool ControlsChildSize(UiAxis axis) const override;

protected:
    explicit LinearLayoutGroup(UiAxis direction) : m_Direction(direction) {}

private:
    LayoutSizes ChildSizes(const RectTransform& child, UiAxis axis) const;
    void PlaceInCell(RectTransform& child, UiAxis axis, float start, float size) const;
    void ArrangeAlong(UiAxis axis) const;
    void ArrangeAcross(UiAxis axis) const;

    UiAxis m_Direction;
    float m_Spacing = 0;
    bool m_ControlWidth = false;
    bool m_ControlHeight = false;
    bool m_ExpandWidth = false;
    bool m_ExpandHeight = false;
    bool m_ReverseArrangement = false;
};

/// A row, from left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
    QUOR_TYPE(HorizontalLayoutGroup);

public:
    HorizontalLayoutGroup();
};

/// A column, from top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
    QUOR_TYPE(VerticalLayoutGroup);

public:
    VerticalLayoutGroup() : LinearLayoutGroup(UiAxis::Vertical) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Equal cells, filled row by row from the upper left; with a fixed row count, column by column.
class GridLayoutGroup : public LayoutGroup {
    QUOR_TYPE(GridLayoutGroup);

public:
    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 size) { SetAndLayOut(m_CellSize, size); }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 spacing) { SetAndLayOut(m_Spacing, spacing); }
    GridConstraint Constraint() const { return m_Constraint; }
    void SetConstraint(GridConstraint constraint) { SetAndLayOut(m_Constraint, constraint); }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int count) { SetAndLayOut(m_ConstraintCount, count); }

    void Measure(UiAxis axis) override;
    void Arrange(UiAxis axis) override;
    bool ControlsChildSize(UiAxis) const override { return true; }

private:
    /// The columns and rows that are in use.
    Vector2Int CellCounts() const;
    float ExtentOf(int cells, UiAxis axis) const;

    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing{0, 0};
    GridConstraint m_Constraint = GridConstraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace engine
