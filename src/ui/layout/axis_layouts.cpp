/*
 * Lines children up along one axis by writing their anchors and positions directly. Each pass runs
 * through LayOut(), which gathers the children and sums their sizes, then places them one by one
 * with Stretch(), Align() or AlignSizeBased(). The subclasses supply Measure() and PrepareChild():
 * UILayout works around the pivots that the children have, while PivotingLayout moves them.
 * m_Offset and m_SummedAlignmentDimension carry state through a pass, so the steps in LayOut()
 * must keep their order.
 */
#include "ui/layout/axis_layouts.h"

#include "engine/reflect/register.h"

using engine::Along;
using engine::RectTransform;
using engine::UiAxis;

namespace Core::UI {

namespace {

Vector2 With(Vector2 vector, UiAxis axis, float value) {
    Along(vector, axis) = value;
    return vector;
}

// Both anchors meet in one point on this axis, and the position counts from there; the other axis
// keeps its values.
void Place(RectTransform& child, UiAxis axis, float anchor, float position) {
    child.SetAnchors(With(child.AnchorMin(), axis, anchor), With(child.AnchorMax(), axis, anchor));
    child.SetAnchoredPosition(With(child.AnchoredPosition(), axis, position));
}

} // namespace

bool UIIgnoreLayout::IsIgnoringLayout(const Ref<engine::Transform>& transform) {
    return transform && transform->GetComponent<UIIgnoreLayout>();
}

void AxisLayout::LayOut(UiAxis axis, Rule rule) {
    // AlignSizeBased() advances this with each child, so a new pass has to start it over.
    m_Offset = m_Padding;
    UpdateChildRectTransforms(axis);
    const size_t count = m_ChildRectTransforms.size();
    for (size_t slot = 0; slot < count; ++slot) {
        // Reversing changes which child takes a slot, not the slots: of 3 children, slot 0 then
        // holds child 2.
        RectTransform& child = *m_ChildRectTransforms[m_ReverseOrder ? count - 1 - slot : slot];
        if (rule == Rule::Stretch) {
            Stretch(child, axis, static_cast<float>(slot), static_cast<float>(count));
        } else if (m_SizeBased) {
            AlignSizeBased(child, axis, rule);
        } else {
            Align(child, axis, rule, static_cast<float>(slot), static_cast<float>(count));
        }
    }
}

void AxisLayout::UpdateChildRectTransforms(UiAxis axis) {
    m_ChildRectTransforms.clear();
    m_SummedAlignmentDimension = 0;
    for (const Ref<engine::Transform>& node : GetTransform()->Children()) {
        RectTransform* child = engine::AsRect(*node);
        if (!child || (m_IgnoreDisabled && !child->GetSceneObject()->ActiveSelf()) || !Includes(*child)) continue;
        m_ChildRectTransforms.emplace_back(child);
        m_SummedAlignmentDimension += Measure(*child, axis) + m_Spacing;
    }
    // The loop added one spacing too many, and padding belongs at both ends. Sizes 100 and 50 with
    // spacing 10 and padding 5 give 110 + 60 + 10 - 10 = 170 when SlotSpacing() is 0. With no
    // children the sum stays 0, without padding.
    if (!m_ChildRectTransforms.empty()) m_SummedAlignmentDimension += 2 * m_Padding - m_Spacing + SlotSpacing();
}

void AxisLayout::Stretch(RectTransform& child, UiAxis axis, float index, float count) const {
    // Only the side effect counts here: PivotingLayout centres the pivot, and UILayout changes
    // nothing.
    PrepareChild(child, axis, 0.5f);
    child.SetAnchors(With(child.AnchorMin(), axis, index / count), With(child.AnchorMax(), axis, (index + 1) / count));
    child.SetOffsets(With(child.OffsetMin(), axis, 0), With(child.OffsetMax(), axis, 0));
}

void AxisLayout::Align(RectTransform& child, UiAxis axis, Rule rule, float index, float count) const {
    // With 3 children and a spacing of 10 this gives -10, 0 and 10, so the spacing spreads the row
    // evenly about its middle.
    const float fromMiddle = (index + 0.5f - count / 2) * m_Spacing;
    switch (rule) {
        case Rule::Center:
            return Place(child, axis, (index + 0.5f) / count, fromMiddle + PrepareChild(child, axis, 0.5f));
        case Rule::Start:
            return Place(child, axis, index / count, m_Padding + m_Spacing * index + PrepareChild(child, axis, 0));
        case Rule::End:
            return Place(child, axis, (index + 1) / count,
                         -m_Padding - (count - index - 1) * m_Spacing + PrepareChild(child, axis, 1));
        // A lone child goes to the middle, since index / (count - 1) would divide by zero.
        case Rule::Ends: return Place(child, axis, count == 1 ? 0.5f : index / (count - 1), fromMiddle);
        default: return;
    }
}

void AxisLayout::AlignSizeBased(RectTransform& child, UiAxis axis, Rule rule) {
    const float size = Measure(child, axis);
    if (rule == Rule::Start) {
        Place(child, axis, 0, PrepareChild(child, axis, 0) + m_Offset);
    } else if (rule == Rule::End) {
        Place(child, axis, 1, PrepareChild(child, axis, 1) - m_Offset);
    } else {
        const float pivotOffset = rule == Rule::Center ? PrepareChild(child, axis, 0.5f) : 0;
        // Measures from the group's start, half the sum before the middle. Sizes 100 and 50 with
        // spacing 10 and padding 5 put the children's middles at -30 and 55. SlotSpacing() cancels
        // out, as the sum contains it too.
        Place(child, axis, 0.5f, pivotOffset + (size + SlotSpacing()) / 2 + m_Offset - m_SummedAlignmentDimension / 2);
    }
    m_Offset += size + m_Spacing;
}

void UILayout::ForceLayoutUpdate(const Ref<engine::SceneObject>& object) {
    if (const Ref<UILayout> layout = object ? object->GetComponent<UILayout>() : nullptr) layout->ApplyLayout();
}

// OnEnable() comes through here as well, so with m_AutoUpdateLayout off only ApplyLayout() and
// ForceLayoutUpdate() move the children.
void UILayout::LateUpdate() {
    if (m_AutoUpdateLayout) ApplyLayout();
}

void UILayout::ApplyLayout() {
    if (m_Alignment == Alignment::None) return;
    const UiAxis axis = ToNumber(m_Alignment) > 0 ? UiAxis::Horizontal : UiAxis::Vertical;
    // Relies on Rule listing its values in the order of the magnitudes: Horizontal_Right is 3,
    // which is Rule::End, and Vertical_Bottom is -2, which gives Rule::Start.
    const auto rule = static_cast<Rule>(std::abs(ToNumber(m_Alignment)));
    // This overwrites the fields themselves, so they stay off when the alignment changes later.
    if (rule == Rule::Stretch) m_SizeBased = m_SizeBasedResizing = false;

    LayOut(axis, rule);
    RectTransform* own = engine::AsRect(*GetTransform());
    // Uses the sum that LayOut() has just made, so it has to come after it.
    if (own && m_SizeBased && m_SizeBasedResizing) own->SetSize(axis, m_SummedAlignmentDimension);
}

bool UILayout::Includes(const RectTransform& child) const {
    return !UIIgnoreLayout::IsIgnoringLayout(child.GetTransform());
}

float UILayout::Measure(const RectTransform& child, UiAxis axis) const {
    return Along(child.Size(), axis) * (m_IgnoreScale ? 1 : Along(Vector2(child.LocalScale()), axis));
}

float UILayout::PrepareChild(RectTransform& child, UiAxis axis, float edge) const {
    // A child 100 long with its pivot at 0.5 gives 50 for edge 0, and -50 for edge 1.
    return Measure(child, axis) * (Along(child.Pivot(), axis) - edge);
}

float PivotingLayout::Measure(const RectTransform& child, UiAxis axis) const {
    return Along(child.Size(), axis);
}

float PivotingLayout::PrepareChild(RectTransform& child, UiAxis axis, float edge) const {
    // With the pivot moved onto the edge itself, no distance is left to correct.
    child.SetPivot(With(child.Pivot(), axis, edge));
    return 0;
}

} // namespace Core::UI

QUOR_ENUM(Core::UI::UILayout::Alignment, None, Horizontal_Center, Horizontal_Left, Horizontal_Right, Horizontal_Stretch,
          Horizontal_Ends, Vertical_Center, Vertical_Bottom, Vertical_Top, Vertical_Stretch, Vertical_Ends);
// Apply() adds one to these values to get a Rule: Right is 2 and becomes Rule::End, 3. Their order
// has to follow that of Rule.
QUOR_ENUM(Core::UI::UIHorizontalLayout::Alignment, Center, Left, Right, Stretch);
QUOR_ENUM(Core::UI::UIVerticalLayout::Alignment, Center, Bottom, Top, Stretch);

QUOR_REGISTER(Core::UI::UIIgnoreLayout) {}

QUOR_REGISTER(Core::UI::AxisLayout) {
    QUOR_FIELDS(m_SizeBased, m_IgnoreDisabled, m_ReverseOrder, m_Padding, m_Spacing);
}

QUOR_REGISTER(Core::UI::UILayout) {
    QUOR_FIELDS(m_Alignment, m_SizeBasedResizing, m_IgnoreScale, m_AutoUpdateLayout);
}

QUOR_REGISTER(Core::UI::UIHorizontalLayout) {
    QUOR_FIELDS(m_Alignment);
}

QUOR_REGISTER(Core::UI::UIVerticalLayout) {
    QUOR_FIELDS(m_Alignment);
}
