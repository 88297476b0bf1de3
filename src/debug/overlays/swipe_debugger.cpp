/*
 * Draws recorded swipe gestures as text and as numbered markers on the canvas. On each update the
 * overlay walks the recorded slots, writes a coloured summary for each and hands every point to
 * the next marker in a growing pool. Markers left over from an earlier, longer recording are
 * switched off rather than destroyed.
 */
#include "debug/overlays/swipe_debugger.h"

#include "core/logging/str.h"
#include "core/util/scene/screen_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(SwipeDebugPoint) {
    QUOR_FIELDS(m_MarkerImage, m_DataText);
}

QUOR_REGISTER(SwipeDebugger) {
    QUOR_FIELDS(m_SourcePoint, m_Text);
}

namespace {

// The order must match the cases of SlotColour, so that a summary and its markers share a colour:
// slot 5 gives 5 % 4 = 1, blue in both.
constexpr const char* SlotColourNames[] = {"grey", "blue", "white", "red"};

Color SlotColour(int gesture) {
    switch (gesture % 4) {
        case 0: return {0.5f, 0.5f, 0.5f, 1};
        case 1: return {0.5f, 0.5f, 1, 1};
        case 2: return Color::White;
        default: return {1, 0.5f, 0.5f, 1};
    }
}

} // namespace

// ---- Markers -----------------------------------------------------------------------------------------------------

void SwipeDebugPoint::Awake() {
    m_Transform = Cast<engine::RectTransform>(GetTransform());
    m_Canvas = GetComponentInParent<engine::Canvas>();
}

Vector3 SwipeDebugPoint::ScreenToCanvas(Vector3 screenPoint, const engine::Canvas& canvas) {
    const auto rect = Cast<engine::RectTransform>(canvas.GetTransform());
    Vector2 local{0, 0};
    // If the point cannot be projected onto the canvas, the result is a default vector rather than
    // an error.
    if (!rect || !rect->TryScreenToLocalPoint({screenPoint.x, screenPoint.y}, canvas.WorldCamera(), local)) return {};
    return {local.x, local.y, 0};
}

void SwipeDebugPoint::Initialize(const SwipeDebugData::Point& point) {
    // Both references come from Awake; if either was not found, the marker keeps its place but
    // still gets its number and colour.
    if (m_Transform && m_Canvas) {
        const Vector3 position = ScreenToCanvas({point.position.x, point.position.y, 0}, *m_Canvas);
        m_Transform->SetAnchoredPosition({position.x, position.y});
    }
    if (m_DataText) m_DataText->SetText(std::to_string(point.frame));
    if (m_MarkerImage) m_MarkerImage->SetColor(SlotColour(point.gesture));
}

// ---- The overlay -------------------------------------------------------------------------------------------------

void SwipeDebugger::Awake() {
    // The source point is a template for the copies, so it is hidden itself.
    if (m_SourcePoint) m_SourcePoint->GetSceneObject()->SetActive(false);
}

void SwipeDebugger::Update() {
    const std::vector<SwipeDebugData::GestureData>& slots = SwipeDebugData::GetPoints();
    // With no slots the text and markers stay as they were last drawn.
    if (slots.empty()) return;
    std::string text;
    size_t marker = 0;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        const SwipeDebugData::GestureData& gesture = slots[slot];
        // Pixels divided by dots per millimetre: 300 pixels at 10 per millimetre are 30.0mm.
        const float millimetres = engine::Magnitude(gesture.GetVector()) / Core::Util::GetDPMM();
        text += Concat("<color=", SlotColourNames[slot % 4], ">", EnumName(gesture.gesture), "</color>\n",
                       "Frames: ", gesture.points.size(), "\n", "Time: ", Format("{0:F3}", gesture.GetDuration()),
                       "s\n", "Distance: ", Format("{0:F1}", millimetres), "mm\n\n");
        // The marker index runs on across slots: if the first has 3 points, the second starts at
        // marker 3.
        for (const SwipeDebugData::Point& point : gesture.points) ShowMarker(marker++, point);
    }
    // If 8 markers were in use and 5 are needed now, markers 5 to 7 are hidden.
    for (size_t index = marker; index < m_Points.size(); ++index) m_Points[index]->GetSceneObject()->SetActive(false);
    if (m_Text) m_Text->SetText(std::move(text));
}

void SwipeDebugger::ShowMarker(size_t index, const SwipeDebugData::Point& point) {
    if (!m_SourcePoint) return;
    // Indices arrive in sequence from 0, so a new one is at most the pool's size and one push is
    // enough. The reference below is taken after the push, which may move the elements.
    if (index == m_Points.size()) m_Points.push_back(engine::Instantiate(m_SourcePoint, GetTransform(), false));
    const Ref<SwipeDebugPoint>& marker = m_Points[index];
    marker->GetSceneObject()->SetActive(true);
    marker->Initialize(point);
}
