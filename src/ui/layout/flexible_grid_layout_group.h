#pragma once

#include "engine/ui/layout/layout_group.h"

/// A grid whose children keep their own sizes: each row is aligned by its own width.
class FlexibleGridLayoutGroup : public engine::LayoutGroup {
    QUOR_TYPE(FlexibleGridLayoutGroup);

public:
    /// As of the last layout pass.
    int Rows() const { return m_Rows; }
    int Columns() const { return m_Columns; }

    /// The horizontal measuring does all the work.
    void Measure(engine::UiAxis axis) override;
    void Arrange(engine::UiAxis) override {}
    bool ControlsChildSize(engine::UiAxis axis) const override;

private:
    void CountCells();
    float ExpandedExtent(engine::UiAxis axis, int cells) const;
    float MeasureChild(size_t index, engine::UiAxis axis) const;
    float MeasureLine(size_t first, size_t step, int most, engine::UiAxis axis) const;
    void Place(size_t index, engine::UiAxis axis, float position) const;
    void PlaceChildren();

    engine::GridConstraint m_Constraint = engine::GridConstraint::Flexible;
    int m_ConstraintValue = 1;
    Vector2 m_Spacing;
    /// Align by the room that there is, not by the children's sizes.
    bool m_ForceExpandWidth = false;
    bool m_ForceExpandHeight = false;
    /// Give the children their preferred sizes.
    bool m_ControlChildWidth = false;
    bool m_ControlChildHeight = false;
    int m_Rows = 1;
    int m_Columns = 1;
};
