/*
 * Exercises the off-screen indicator widget by hand. Start gives the widget its camera and tracks
 * the listed targets, after which key presses toggle single targets. The help label is drawn
 * through a GUI event that is subscribed to only while the component is enabled.
 */
#include "debug/overlays/offscreen_indicator_scene_test.h"

#include <algorithm>

#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "run/ui/offscreen_indicator.h"

QUOR_REGISTER(OffscreenIndicatorSceneTest) {
    QUOR_FIELDS(Widget, Camera, info, targets);
}

void OffscreenIndicatorSceneTest::Start() {
    if (!Widget) return;
    // The widget gets its camera before ResetTracking hands it any target.
    Widget->Init(engine::Camera::Main());
    ResetTracking();
}

void OffscreenIndicatorSceneTest::OnEnable() {
    engine::Gui::Drawing() += Bind(this, &OffscreenIndicatorSceneTest::DrawGUI);
}

void OffscreenIndicatorSceneTest::OnDisable() {
    engine::Gui::Drawing() -= Bind(this, &OffscreenIndicatorSceneTest::DrawGUI);
}

void OffscreenIndicatorSceneTest::ResetTracking() {
    if (!Widget) return;
    // Clearing first makes a repeated call end with the same set of targets.
    Widget->UntrackAll();
    for (const Ref<engine::SceneObject>& target : targets) {
        if (target) Widget->Track(target, info);
    }
}

void OffscreenIndicatorSceneTest::Update() {
    if (!Widget) return;
    // With 3 targets the keys 3 and 4 do nothing; with 7, the last two have no key.
    const size_t count = std::min(m_Codes.size(), targets.size());
    for (size_t index = 0; index < count; ++index) {
        const Ref<engine::SceneObject>& target = targets[index];
        if (!target || !engine::Input::WasKeyPressed(m_Codes[index])) continue;
        if (Widget->IsTracking(target)) {
            Widget->Untrack(target);
        } else {
            Widget->Track(target);
        }
    }
}

void OffscreenIndicatorSceneTest::DrawGUI() {
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    // On a screen 1080 high the area runs from 480 to 1080.
    engine::Gui::BeginArea({50, height - 600, width - 50, 600});
    engine::Gui::Label(
        "Use number keys to untrack/track targets. each number corresponds to the target index in the "
        "inspector array");
    engine::Gui::EndArea();
}
