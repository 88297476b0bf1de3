/*
 * Tracks which screen areas keep input from the world, and adapts the event system and a canvas to
 * the screen and the camera in use. Blockers enter a static list when enabled and leave it when
 * disabled, and IgnoreInput searches that list.
 */
#include "ui/util/input_behaviours.h"

#include "core/game_util.h"
#include "core/util/scene/screen_util.h"
#include "engine/base/containers.h"
#include "engine/base/numeric.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

using Core::UI::InterceptInputBehaviour;
using engine::EventSystem;
using engine::RectTransform;

QUOR_REGISTER(Core::UI::InterceptInputBehaviour) {}

QUOR_REGISTER(EventSystemDragThreshold) {}

QUOR_REGISTER(UICameraFixupHack) {
    QUOR_FIELDS(m_Canvas, m_Camera);
}

bool InterceptInputBehaviour::IgnoreInput(Vector2 screenPosition) {
    // The two global flags come first, so no rectangle is computed while everything is ignored.
    // Empty references are skipped.
    return IgnoreInput() || std::ranges::any_of(s_InputBlockers, [&](const auto& blocker) {
               return blocker && Core::Util::ScreenRectForUIRect(blocker).Contains(screenPosition);
           });
}

void InterceptInputBehaviour::OnEnable() {
    s_InputBlockers.push_back(Cast<RectTransform>(GetTransform()));
}

void InterceptInputBehaviour::OnDisable() {
    RemoveFirst(s_InputBlockers, Cast<RectTransform>(GetTransform()));
}

void EventSystemDragThreshold::Awake() {
    // Gives 14 pixels at 320 DPI and 17 at 400. The larger of this and the current threshold is
    // used, so the threshold is not lowered.
    const int forDensity = engine::FloorToInt(Core::Util::GetDPI() * 7 / 160);
    GetComponent<EventSystem>()->DragThreshold = std::max(EventSystem::CurrentDragThreshold(), forDensity);
}

void UICameraFixupHack::Update() {
    // Asked anew every frame, because the main camera can appear or go at any time.
    const Ref<engine::Camera> main = GameUtil::GetMainCamera();
    m_Canvas->SetWorldCamera(main ? main : m_Camera);
    m_Camera->SetEnabled(!main);
}
