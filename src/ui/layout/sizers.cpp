/*
 * Holds components that size, scale or anchor rectangles from what surrounds or fills them: the
 * parent, the number of children, a sprite, a text or the screen. Those that check every frame
 * mostly compare against what they last applied, and write only on a change. TileGridFitter leaves
 * the arithmetic to TileFit, which knows nothing of the scene, and then writes the result to the
 * grid and its own rectangle.
 */
#include "ui/layout/sizers.h"

#include <algorithm>

#include "core/util/util.h"
#include "engine/base/containers.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"

using engine::AsRect;
using engine::RectTransform;
using engine::UiAxis;

void UIFitInsideParent::Rescale() {
    constexpr float LargestUpscale = 1000;
    RectTransform* own = AsRect(*GetTransform());
    const Ref<RectTransform> parent = own ? own->ParentRect() : nullptr;
    if (!parent) return;

    // A shift from the parent's middle takes room on one side, and doubling it keeps the fit even.
    // A width of 100 with an inset of 10 and an x of 20 needs 160, so a parent 80 wide gives a
    // scale of 0.5.
    const Vector2 margin = Vector2(horizontalInset, verticalInset) + glm::abs(Vector2(own->LocalPosition()));
    const Vector2 needed = own->Size() + 2.0f * margin;
    float scale = allowUpscale ? LargestUpscale : 1;
    for (const UiAxis axis : engine::UiAxes) {
        if (Along(needed, axis) > 0) scale = std::min(scale, Along(parent->Size(), axis) / Along(needed, axis));
    }
    // This runs every frame, so an unchanged scale is not written again.
    if (!Core::Util::Approximately(scale, own->LocalScale().x)) own->SetLocalScale({scale, scale, own->LocalScale().z});
}

float TileFit::ScaleAt(int columns, int count, Vector2 cell, Vector2 spacing, Vector2 box, float largest) {
    // A grid fills no more columns than it has tiles.
    columns = std::clamp(columns, 1, std::max(count, 1));
    // Rounds up: 5 tiles in 2 columns make 3 rows. No tiles count as one, which keeps the extent
    // from collapsing.
    const int rows = (std::max(count, 1) + columns - 1) / columns;
    const Vector2 extent = cell * Vector2(columns, rows) + spacing * Vector2(columns - 1, rows - 1);
    float scale = largest;
    for (const UiAxis axis : engine::UiAxes) {
        // 3 columns of 100 with a spacing of 10 span 320, so a box 160 wide allows 0.5. An axis
        // without extent sets no limit, and avoids a division by zero.
        if (Along(extent, axis) > 0) scale = std::min(scale, Along(box, axis) / Along(extent, axis));
    }
    return scale;
}

TileFit TileFit::For(int count, Vector2 cell, Vector2 spacing, Vector2 box, float largest) {
    constexpr float Tolerance = 0.001f;
    // A scale of 0 marks that nothing fits: in a box without room no candidate beats it, and
    // Refit() stops on it.
    TileFit best{1, 0};
    int bestRows = 0;
    // More columns never make more rows, so of equal scales the first has the fewest empty cells.
    for (int columns = 1; columns <= std::max(count, 1); ++columns) {
        const int rows = (std::max(count, 1) + columns - 1) / columns;
        const float scale = ScaleAt(columns, count, cell, spacing, box, largest);
        // Scales within the tolerance count as equal, and then fewer rows win. Four tiles of 100
        // without spacing in a 400 by 400 box fit at 1 with 1, 2 or 4 columns, and the 4 columns
        // in one row are taken.
        if (scale > best.Scale + Tolerance || (scale > best.Scale - Tolerance && rows < bestRows)) {
            best = {columns, scale};
            bestRows = rows;
        }
    }
    return best;
}

int TileGridFitter::CountTiles() const {
    int count = 0;
    for (const auto& child : GetTransform()->Children()) {
        const RectTransform* rect = AsRect(*child);
        if (rect && rect->GetSceneObject()->ActiveSelf() && !engine::Layout::IsIgnored(*rect)) ++count;
    }
    return count;
}

void TileGridFitter::LateUpdate() {
    const RectTransform* own = AsRect(*GetTransform());
    const Ref<RectTransform> parent = own ? own->ParentRect() : nullptr;
    // Only the tile count and the parent's size are watched; after a change of cell size or
    // spacing, call Refit(). The initial count of -1 never matches, so a first fit that found no
    // parent or grid is tried again.
    if (parent && (CountTiles() != m_FittedCount || parent->Size() != m_FittedBox)) Refit();
}

void TileGridFitter::Refit() {
    RectTransform* own = AsRect(*GetTransform());
    const Ref<RectTransform> parent = own ? own->ParentRect() : nullptr;
    const auto grid = GetComponent<engine::GridLayoutGroup>();
    if (!parent || !grid) return;
    m_FittedCount = CountTiles();
    m_FittedBox = parent->Size();
    TileFit fit = TileFit::For(m_FittedCount, grid->CellSize(), grid->Spacing(), m_FittedBox, m_LargestScale);
    // Columns that the grid was given, and that fit at full size, stand.
    const int given = grid->Constraint() == engine::GridConstraint::FixedColumnCount ? grid->ConstraintCount() : 0;
    // ScaleAt() starts from m_LargestScale and only lowers it, so reaching it means that nothing
    // had to shrink.
    if (given > 0 && TileFit::ScaleAt(given, m_FittedCount, grid->CellSize(), grid->Spacing(), m_FittedBox,
                                      m_LargestScale) >= m_LargestScale) {
        fit = {given, m_LargestScale};
    }
    // The size below is divided by the scale, so it must be positive. The count and box are
    // already stored, so LateUpdate() waits for one of them to change before it tries again.
    if (fit.Scale <= 0) return;
    grid->SetConstraint(engine::GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(fit.Columns);
    own->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own->SetPivot({0.5f, 0.5f});
    own->SetAnchoredPosition({0, 0});
    // The rectangle grows by as much as the scale shrinks it, so it still covers the parent: a box
    // of 300 at scale 0.5 gives a size of 600.
    own->SetSizeDelta(m_FittedBox / fit.Scale);
    own->SetLocalScale({fit.Scale, fit.Scale, own->LocalScale().z});
}

std::optional<ItemSize> DynamicItemSizeGroup::GetItemSize(int childCount) const {
    // The child count is the index itself, so a table that serves up to 3 children needs 4
    // entries. Beyond its end, the children and the spacing stay as they are.
    if (childCount < 0 || childCount >= CountOf(m_itemSizes)) return std::nullopt;
    return m_itemSizes[childCount];
}

void DynamicItemSizeGroup::OnTransformChildrenChanged() {
    const std::optional<ItemSize> size = GetItemSize(GetTransform()->ChildCount());
    if (!size) return;
    for (const Ref<engine::Transform>& child : GetTransform()->Children())
        child->SetLocalScale({size->Scale, size->Scale, 1});
    if (const auto layout = GetComponent<engine::LinearLayoutGroup>()) layout->SetSpacing(size->Spacing);
}

void ImageHeightSetter::Update() {
    if (!m_Image && !TryGetComponent(m_Image)) return;
    RectTransform& rect = *m_Image->GetRectTransform();
    const Vector2 shape = m_Image->NativeSize();
    // The actual width sets the height, while the width's own delta is kept: 200 wide with a 100
    // by 50 sprite gives 100. A sprite without width gives 0 instead of a division by zero.
    rect.SetSizeDelta({rect.SizeDelta().x, shape.x > 0 ? rect.Size().x * shape.y / shape.x : 0});
}

void SafeAreaComponent::SetupSafeArea() {
    const Rect area = engine::Screen::SafeArea();
    // Stores the new area and compares the old one in a single step, so a repeated call with the
    // same area changes nothing.
    if (std::exchange(m_LastSafeArea, area) == area) return;
    const Vector2 screen = engine::Screen::Size();
    Cast<RectTransform>(GetTransform())->SetAnchors(area.Min() / screen, area.Max() / screen);
}

namespace Core::UI {

namespace {

// The maximum comes last and wins over the minimum: a preferred 80 with minimum 100, 20 added and
// maximum 110 gives 110. A maximum of 0 is a real limit.
float Bounded(float preferred, float min, float added, float max) {
    const float size = std::max(min, preferred) + added;
    return max >= 0 ? std::min(size, max) : size;
}

} // namespace

// Also looks the text up and keeps it, so call this before using m_SizeFromText.
bool UISizeFromText::IsInitialized() {
    return (m_SizeFromText || TryGetComponent(m_SizeFromText)) && AsRect(*GetTransform());
}

void UISizeFromText::SetSizeFromText() {
    if (!IsInitialized()) return;
    RectTransform& rect = *AsRect(*GetTransform());
    const engine::Text& text = *m_SizeFromText;
    if (m_SetWidth)
        rect.SetSize(UiAxis::Horizontal, Bounded(text.PreferredWidth(), m_MinWidth, m_AddedWidth, m_MaxWidth));
    // Keep this after the width: the height of a text that wraps depends on its width.
    if (m_SetHeight)
        rect.SetSize(UiAxis::Vertical, Bounded(text.PreferredHeight(), m_MinHeight, m_AddedHeight, m_MaxHeight));
    m_CachedText = text.GetText();
    m_CachedFontSize = text.FontSize();
}

void UISizeFromText::LateUpdate() {
    if (!m_AutoUpdateLayout || !IsInitialized()) return;
    // Other changes that affect the text's size go unnoticed here and need a call to
    // SetSizeFromText().
    if (m_SizeFromText->GetText() != m_CachedText || m_SizeFromText->FontSize() != m_CachedFontSize) SetSizeFromText();
}

} // namespace Core::UI

QUOR_REGISTER(UIFitInsideParent) {
    QUOR_FIELDS(horizontalInset, verticalInset, allowUpscale);
}

QUOR_REGISTER(TileGridFitter) {
    QUOR_FIELDS(m_LargestScale);
}

QUOR_REGISTER(ItemSize) {
    QUOR_FIELDS(Scale, Spacing);
}

QUOR_REGISTER(DynamicItemSizeGroup) {
    QUOR_FIELDS(m_itemSizes);
}

// Update() finds m_Image on its own object, so it is not among the registered fields.
QUOR_REGISTER(ImageHeightSetter) {}
QUOR_REGISTER(SafeAreaComponent) {}

QUOR_REGISTER(Core::UI::UISizeFromText) {
    QUOR_FIELDS(m_SizeFromText, m_SetWidth, m_SetHeight, m_MinWidth, m_MinHeight, m_MaxWidth, m_MaxHeight, m_AddedWidth,
                m_AddedHeight, m_AutoUpdateLayout);
}
