/*
 * Lays children out row by row in a grid without forcing them into equal cells. The horizontal
 * Measure() counts the rows and columns, places the children on both axes and reports the sizes
 * for both; the vertical call and Arrange() do nothing. CountCells() must run before
 * PlaceChildren(), which divides by m_Columns.
 */
#include "ui/layout/flexible_grid_layout_group.h"

#include "engine/reflect/register.h"
#include "engine/ui/layout/layout.h"

using engine::GridConstraint;
using engine::UiAxis;

void FlexibleGridLayoutGroup::Measure(UiAxis axis) {
    if (axis != UiAxis::Horizontal) return;
    LayoutGroup::Measure(axis);
    CountCells();
    PlaceChildren();
}

bool FlexibleGridLayoutGroup::ControlsChildSize(UiAxis axis) const {
    return axis == UiAxis::Horizontal ? m_ControlChildWidth : m_ControlChildHeight;
}

// Every branch gives at least 1 row and 1 column, so PlaceChildren() can divide by the columns
// even in an empty grid. With 7 children, Flexible gives 3 by 3, and a fixed row count of 2 gives
// 4 columns.
void FlexibleGridLayoutGroup::CountCells() {
    const double children = GetTransform()->ChildCount();
    const int fixed = std::max(1, m_ConstraintValue);
    const int other = std::max(1, engine::CeilToInt(children / fixed));
    if (m_Constraint == GridConstraint::Flexible) {
        m_Rows = m_Columns = std::max(1, engine::CeilToInt(std::sqrt(children)));
    } else {
        m_Rows = m_Constraint == GridConstraint::FixedRowCount ? fixed : other;
        m_Columns = m_Constraint == GridConstraint::FixedColumnCount ? fixed : other;
    }
}

float FlexibleGridLayoutGroup::ExpandedExtent(UiAxis axis, int cells) const {
    const float spacing = engine::Along(m_Spacing, axis);
    return InnerSize(axis) - 2 * spacing + spacing * static_cast<float>(cells - 1);
}

float FlexibleGridLayoutGroup::MeasureChild(size_t index, UiAxis axis) const {
    const engine::RectTransform& child = *LayoutChildren()[index];
    const float preferred = ControlsChildSize(axis) ? engine::Layout::PreferredSize(child, axis) : 0;
    // A child that reports no preferred size keeps the size it has, rather than shrinking to
    // nothing.
    return preferred > 0 ? preferred : engine::Along(child.Size(), axis);
}

// A step of 1 walks along a row, and a step of the column count walks down a column. It stops at
// the last child, so a short last row counts only what it holds. Spacing is not included.
float FlexibleGridLayoutGroup::MeasureLine(size_t first, size_t step, int most, UiAxis axis) const {
    float sum = 0;
    for (size_t i = first; i < LayoutChildren().size() && most > 0; i += step, --most) sum += MeasureChild(i, axis);
    return sum;
}

void FlexibleGridLayoutGroup::Place(size_t index, UiAxis axis, float position) const {
    engine::RectTransform& child = *LayoutChildren()[index];
    ControlsChildSize(axis) ? PlaceChild(child, axis, position, MeasureChild(index, axis))
                            : PlaceChild(child, axis, position);
}

void FlexibleGridLayoutGroup::PlaceChildren() {
    const auto columns = static_cast<size_t>(m_Columns);
    // Each column stacks its own heights, so a tall child pushes down only those below it.
    std::vector<float> columnY(std::min(columns, LayoutChildren().size()));
    float rowWidth = ExpandedExtent(UiAxis::Horizontal, m_Columns);
    float rowX = 0;
    Vector2 largest;

    for (size_t i = 0; i < LayoutChildren().size(); ++i) {
        const size_t column = i % columns;
        const size_t row = i / columns;
        if (column == 0) rowX = 0;
        if (column == 0 && !m_ForceExpandWidth) {
            rowWidth = MeasureLine(i, 1, m_Columns, UiAxis::Horizontal);
            largest.x = std::max(largest.x, rowWidth);
        }
        if (row == 0 && !m_ForceExpandHeight)
            largest.y = std::max(largest.y, MeasureLine(i, columns, m_Rows, UiAxis::Vertical));

        const Vector2 gaps = m_Spacing * Vector2(column, row);
        // Gaps and earlier widths add up separately: widths 30, 50 and 20 with a spacing of 10
        // start at 0, 40 and 100 from the row's start.
        Place(i, UiAxis::Horizontal, StartOffset(UiAxis::Horizontal, rowWidth) + gaps.x + rowX);
        Place(i, UiAxis::Vertical, StartOffset(UiAxis::Vertical, largest.y) + gaps.y + columnY[column]);
        rowX += MeasureChild(i, UiAxis::Horizontal);
        columnY[column] += MeasureChild(i, UiAxis::Vertical);
    }

    const Vector2 preferred = largest + m_Spacing * Vector2(m_Columns, m_Rows);
    // Both axes are reported here, because the vertical Measure() returns early. A force-expanded
    // axis left its part of `largest` at 0, so only spacing counts for it.
    for (const UiAxis axis : engine::UiAxes) ReportSizes(axis, {0, engine::Along(preferred, axis), 0});
}

QUOR_REGISTER(FlexibleGridLayoutGroup) {
    QUOR_FIELDS(m_Constraint, m_ConstraintValue, m_Spacing, m_ForceExpandWidth, m_ForceExpandHeight,
                m_ControlChildWidth, m_ControlChildHeight);
}
