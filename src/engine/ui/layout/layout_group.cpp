/*
 * Turns the sizes that children ask for into a size for their parent, and the parent's final size
 * into places for the children. Measure collects the children and reports sums or maxima, which
 * Arrange then relies on, so the two must run in that order for each axis. The horizontal axis
 * comes first, because the child list is built there and the rows of a flexible grid follow from
 * the settled width. Linear groups share out space by minimum, preferred and flexible size; grids
 * use equal cells.
 */
#include "engine/ui/layout/layout_group.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/ui/layout/layout.h"

QUOR_ENUM(engine::GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

QUOR_REGISTER(engine::LayoutGroup) {
    QUOR_FIELDS(m_Padding, m_ChildAlignment);
}

QUOR_REGISTER(engine::LinearLayoutGroup) {
    type.Abstract();
    QUOR_FIELDS(m_Spacing, m_ControlWidth, m_ControlHeight, m_ExpandWidth, m_ExpandHeight, m_ReverseArrangement);
}

QUOR_REGISTER(engine::HorizontalLayoutGroup) {}

QUOR_REGISTER(engine::VerticalLayoutGroup) {}

QUOR_REGISTER(engine::GridLayoutGroup) {
    QUOR_FIELDS(m_CellSize, m_Spacing, m_Constraint, m_ConstraintCount);
}

namespace engine {

void LayoutGroup::Measure(UiAxis axis) {
    // The list built on the horizontal axis serves the vertical one too, so both axes work on the
    // same children.
    if (axis != UiAxis::Horizontal) return;
    m_Children.clear();
    for (const auto& child : GetRectTransform()->Children()) {
        RectTransform* const rect = AsRect(*child);
        if (rect && rect->GetSceneObject()->ActiveSelf() && !Layout::IsIgnored(*rect)) m_Children.emplace_back(rect);
    }
}

void LayoutGroup::OnEnable() {
    // Fills the slot through which a child's ContentFitter finds the group it may have to yield
    // to.
    Occupy(&UiParts::Arranger, true);
    UiBehaviour::OnEnable();
}

void LayoutGroup::OnDisable() {
    Occupy(&UiParts::Arranger, false);
    UiBehaviour::OnDisable();
    m_Children.clear();
}

float LayoutGroup::AlignmentOn(UiAxis axis) const {
    return axis == UiAxis::Horizontal ? HorizontalFraction(m_ChildAlignment) : VerticalFraction(m_ChildAlignment);
}

float LayoutGroup::InnerSize(UiAxis axis) const {
    return Along(GetRectTransform()->Size(), axis) - m_Padding.Total(axis);
}

// Free space is split by the alignment. With a padding of 10 on both sides, a width of 200 and an
// extent of 80, the middle gives 10 + (180 - 80) * 0.5 = 60. Content that is too large makes the
// free space negative, so when centred it sticks out equally on both sides of the inner area.
float LayoutGroup::StartOffset(UiAxis axis, float extent) const {
    return m_Padding.Leading(axis) + (InnerSize(axis) - extent) * AlignmentOn(axis);
}

void LayoutGroup::PlaceChild(RectTransform& child, UiAxis axis, float position) {
    PlaceChild(child, axis, position, Along(child.SizeDelta(), axis));
}

void LayoutGroup::PlaceChild(RectTransform& child, UiAxis axis, float position, float size) {
    Vector2 sizeDelta = child.SizeDelta();
    Vector2 anchored = child.AnchoredPosition();
    Along(sizeDelta, axis) = size;
    // Turns a leading edge into the place of the pivot. Position 10 and size 40 with a centred
    // pivot give 30 horizontally, but -30 vertically, since positions count down from the top
    // while y points up.
    Along(anchored, axis) =
        axis == UiAxis::Horizontal ? position + size * child.Pivot().x : -position - size * (1 - child.Pivot().y);
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

void LinearLayoutGroup::Measure(UiAxis axis) {
    LayoutGroup::Measure(axis);
    const bool along = axis == m_Direction;
    // Along the direction the children's sizes add up; across it the largest one decides.
    const auto combine = [along](float total, float value) { return along ? total + value : std::max(total, value); };

    LayoutSizes total{0, 0, 0};
    for (const Ref<RectTransform>& child : LayoutChildren()) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        total = {combine(total.Min, sizes.Min), combine(total.Preferred, sizes.Preferred),
                 combine(total.Flexible, sizes.Flexible)};
    }
    // Three children have two gaps. The lower bound keeps an empty group from counting -1 gaps.
    const int gaps = along ? std::max(CountOf(LayoutChildren()) - 1, 0) : 0;
    const float fixed = GetPadding().Total(axis) + m_Spacing * static_cast<float>(gaps);
    // Three children with a minimum of 50, a spacing of 10 and a total padding of 20 ask for 150 +
    // 20 + 20 = 190. Flexible is a number of shares and not a length, so nothing fixed is added to
    // it.
    ReportSizes(axis, {total.Min + fixed, total.Preferred + fixed, total.Flexible});
}

void LinearLayoutGroup::Arrange(UiAxis axis) {
    if (axis == m_Direction) {
        ArrangeAlong(axis);
    } else {
        ArrangeAcross(axis);
    }
}

bool LinearLayoutGroup::ControlsChildSize(UiAxis axis) const {
    return axis == UiAxis::Horizontal ? m_ControlWidth : m_ControlHeight;
}

LayoutSizes LinearLayoutGroup::ChildSizes(const RectTransform& child, UiAxis axis) const {
    const float own = Along(child.SizeDelta(), axis);
    LayoutSizes sizes = ControlsChildSize(axis) ? Layout::SizesOf(child, axis) : LayoutSizes{own, own, 0};
    // Expanding gives each child at least one share of the surplus, even a child whose size the
    // group doesn't control.
    if (axis == UiAxis::Horizontal ? m_ExpandWidth : m_ExpandHeight) sizes.Flexible = std::max(sizes.Flexible, 1.0f);
    return sizes;
}

void LinearLayoutGroup::PlaceInCell(RectTransform& child, UiAxis axis, float start, float size) const {
    if (ControlsChildSize(axis)) {
        PlaceChild(child, axis, start, size);
    } else {
        // The child keeps its size and is aligned within the cell: 60 in a cell of 100 starts 20
        // further on when centred.
        PlaceChild(child, axis, start + (size - Along(child.SizeDelta(), axis)) * AlignmentOn(axis));
    }
}

void LinearLayoutGroup::ArrangeAlong(UiAxis axis) const {
    const LayoutSizes total = WantedSizes(axis);
    const float size = Along(GetRectTransform()->Size(), axis);
    const float surplus = std::max(size - total.Preferred, 0.0f);
    // Below the preferred total, all children give way by the same fraction. With totals of 100
    // and 200, a size of 150 gives 0.5, so each gets the midpoint of its own minimum and preferred
    // size.
    const float towardsPreferred = InverseLerp(total.Min, total.Preferred, size);
    const float perShare = total.Flexible > 0 ? surplus / total.Flexible : 0;

    // The surplus goes either to the flexible children or to the alignment. If there are any
    // shares, they use it up and the row starts right at the padding.
    float position = GetPadding().Leading(axis) + (total.Flexible > 0 ? 0 : surplus * AlignmentOn(axis));
    const std::vector<Ref<RectTransform>>& children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[m_ReverseArrangement ? children.size() - 1 - i : i];
        const LayoutSizes sizes = ChildSizes(child, axis);
        const float cell = Lerp(sizes.Min, sizes.Preferred, towardsPreferred) + sizes.Flexible * perShare;
        PlaceInCell(child, axis, position, cell);
        position += cell + m_Spacing;
    }
}

void LinearLayoutGroup::ArrangeAcross(UiAxis axis) const {
    for (const Ref<RectTransform>& child : LayoutChildren()) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        // With an inner size of 180, a child that asks for 50 to 120 gets 120, or the full 180 if
        // it is flexible. An inner size of 40 still gives it 50, which overflows.
        const float cell = Clamp(InnerSize(axis), sizes.Min, sizes.Flexible > 0 ? Infinity : sizes.Preferred);
        PlaceInCell(*child, axis, StartOffset(axis, cell), cell);
    }
}

HorizontalLayoutGroup::HorizontalLayoutGroup() : LinearLayoutGroup(UiAxis::Horizontal) {
    SetChildAlignment(TextAnchor::MiddleCenter);
}

void GridLayoutGroup::Measure(UiAxis axis) {
    LayoutGroup::Measure(axis);
    // On the vertical axis the width is already settled, so a flexible grid gets its real row
    // count here.
    const Vector2Int counts = CellCounts();
    int min = axis == UiAxis::Horizontal ? counts.x : counts.y;
    int preferred = min;
    // The columns of a flexible grid follow from its width, so they can't decide it.
    if (axis == UiAxis::Horizontal && m_Constraint == GridConstraint::Flexible) {
        min = 1;
        // Aims at a roughly square grid: ten children prefer four columns.
        preferred = CeilToInt(std::sqrt(CountOf(LayoutChildren())));
    }
    const float padding = GetPadding().Total(axis);
    ReportSizes(axis, {ExtentOf(min, axis) + padding, ExtentOf(preferred, axis) + padding});
}

void GridLayoutGroup::Arrange(UiAxis axis) {
    const Vector2Int counts = CellCounts();
    const bool horizontal = axis == UiAxis::Horizontal;
    // The whole block is aligned, not each line, so a last line that is not full starts level with
    // the others.
    const float start = StartOffset(axis, ExtentOf(horizontal ? counts.x : counts.y, axis));
    const bool byColumns = m_Constraint == GridConstraint::FixedRowCount;
    int index = 0;
    for (const Ref<RectTransform>& child : LayoutChildren()) {
        // With four columns, index 3 is the last cell of the first row. With two fixed rows it is
        // column 1, row 1. An empty group has counts of zero, but then the loop doesn't run and
        // nothing is divided.
        const Vector2 cell =
            byColumns ? Vector2Int(index / counts.y, index % counts.y) : Vector2Int(index % counts.x, index / counts.x);
        PlaceChild(*child, axis, start + Along(cell * (m_CellSize + m_Spacing), axis), Along(m_CellSize, axis));
        ++index;
    }
}

Vector2Int GridLayoutGroup::CellCounts() const {
    const int count = CountOf(LayoutChildren());
    if (count == 0) return {0, 0};

    int limit = m_ConstraintCount;
    if (m_Constraint == GridConstraint::Flexible) {
        constexpr float Tolerance = 0.001f;
        // A line of n cells has only n - 1 gaps, so one spacing is added before dividing: a width
        // of 320 with cells of 100 and a spacing of 10 gives 330 / 110 = 3. The tolerance keeps a
        // rounding error from losing a column that fits exactly.
        limit = FloorToInt((InnerSize(UiAxis::Horizontal) + m_Spacing.x + Tolerance) / (m_CellSize.x + m_Spacing.x));
    }
    // At least one cell per line, even if the width is too small for it, and no more than there
    // are children, so no empty columns widen the block.
    const int perLine = Clamp(limit, 1, count);
    const int lines = (count + perLine - 1) / perLine;
    return m_Constraint == GridConstraint::FixedRowCount ? Vector2Int(lines, perLine) : Vector2Int(perLine, lines);
}

float GridLayoutGroup::ExtentOf(int cells, UiAxis axis) const {
    // Three cells of 100 with a spacing of 10 take 330 - 10 = 320. Without the test, zero cells
    // would come out as minus one spacing.
    return cells > 0 ? Along((m_CellSize + m_Spacing) * static_cast<float>(cells) - m_Spacing, axis) : 0;
}

} // namespace engine
