/*
 * Sets up displays, cameras and canvases with round numbers and checks the measures that the
 * screen helpers derive from them, then runs two timed routines. The fixture holds a root and a
 * panel but no canvas; a test adds one when it needs it, so the panel can also be measured
 * without. The panel keeps its default size of 100 by 100 units, centred on the root, and the
 * expected rectangles follow from that.
 */
#include "core/util/scene/screen_util.h"

#include "core/build_config.h"
#include "core/util/geometry/geometry_util.h"
#include "core/util/scene/fade_util.h"
#include "core/util/scene/rect_util.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace {

using namespace Core::Util;
using engine::Canvas;
using engine::RectTransform;
using engine::SceneObject;
using engine::Screen;
using test::Near;
using testing::ElementsAre;

class ScreenUtilTest : public EngineTest {
protected:
    // Each member is built from the one above it, so the order of these declarations matters.
    const Ref<SceneObject> m_Root = SceneObject::Create("Root", TypeOf<RectTransform>());
    const Ref<RectTransform> m_RootRect = Cast<RectTransform>(m_Root->GetTransform());
    const Ref<SceneObject> m_Panel = SceneObject::Create("Panel", m_RootRect);
    const Ref<RectTransform> m_PanelRect = Cast<RectTransform>(m_Panel->GetTransform());
};

TEST_F(ScreenUtilTest, DensityPrefersAPlausibleMeasureAndFollowsTheResolution) {
    Screen::SetDisplay({.Dpi = 420, .MeasuredDpi = 400});
    EXPECT_EQ(GetDPI(), 400);
    Screen::SetDisplay({.Dpi = 560, .MeasuredDpi = 550});
    // The measured 550 is closer to its nominal value than 400 was to 420, and is still passed
    // over: nearness to the nominal value is not what makes a measure plausible.
    EXPECT_EQ(GetDPI(), 560);
    Screen::SetResolution(540, 960);
    // The lower resolution spreads fewer pixels over the same glass, so the density falls by half,
    // from 560 to 280.
    EXPECT_EQ(GetDPI(), 280);
    Core::BuildConfig::Current().Platform = Core::BuildPlatform::IOS;
    Screen::SetDisplay({.Dpi = 0});
    EXPECT_EQ(GetDPI(), DEFAULT_DPI);
}

TEST_F(ScreenUtilTest, AWorldCanvasIsFittedToTheView) {
    Screen::SetDisplaySize(1600, 900);
    const auto camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    // PixelsPerMeter, MetersPerPixel and ViewportToGround are passed no camera and depend on the
    // one with this tag.
    camera->GetSceneObject()->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 0, -10});
    camera->Orthographic = true;
    // The orthographic size is half the height of the view: 9 units over 900 pixels make 100
    // pixels to a unit.
    camera->OrthographicSize = 4.5f;
    EXPECT_NEAR(PixelsPerMeter({}), 100, 0.01);
    EXPECT_NEAR(MetersPerPixel({}), 0.01, 1e-5);

    const auto canvas = m_Root->AddComponent<Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    m_RootRect->SetPosition({});
    m_RootRect->SetSizeDelta({1600, 1600});
    ScaleWorldCanvasToViewport(canvas, camera, false, false);
    // The view is 16 by 9 units and the canvas 1600 by 1600. The height is the tighter fit, so the
    // scale is 9 / 1600 = 0.005625 and not 16 / 1600.
    EXPECT_NEAR(m_RootRect->LocalScale().x, 0.005625, 1e-6);
    ScaleWorldCanvasToViewport(canvas, camera, true, true);
    EXPECT_THAT(m_RootRect->SizeDelta(), Near(Vector2(1600, 900)));
    // The canvas now matches the screen, so the panel's corner lies 50 pixels left of and below
    // the centre (800, 450).
    EXPECT_THAT(ScreenRectForUIRect(m_PanelRect).Min(), Near(Vector2(750, 400)));

    camera->GetTransform()->SetPositionAndRotation({3, 10, 4}, engine::Euler(90, 0, 0));
    // The camera looks straight down from x = 3. Half the width of its view is 4.5 * 16 / 9 = 8,
    // so the middle of the right edge meets the ground at x = 11.
    EXPECT_THAT(ViewportToGround({1, 0.5f, 0}), Near(Vector3(11, 0, 4)));
}

TEST_F(ScreenUtilTest, AnOverlayElementIsMeasuredInPixels) {
    EXPECT_EQ(ScreenRectForUIRect(m_PanelRect), Rect());
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith("is not a child of a canvas.")));

    Screen::SetDisplaySize(540, 960);
    m_Root->AddComponent<Canvas>();
    EXPECT_EQ(GetCanvasResolution(m_PanelRect), Vector2(1, 1));
    m_Root->AddComponent<engine::CanvasScaler>();
    // The scaler's resolution is read only after a frame has run.
    Step();
    EXPECT_EQ(GetCanvasResolution(m_PanelRect), Vector2(1080, 1920));
    // 540 pixels show 1080 canvas units, so the panel's 100 units become 50 pixels around the
    // centre (270, 480).
    EXPECT_EQ(ScreenRectForUIRect(m_PanelRect), Rect(245, 455, 50, 50));
    // The first argument is the container, and shared edges count as inside.
    EXPECT_TRUE(RectUtil::RectContains(m_RootRect, m_RootRect));
    EXPECT_FALSE(RectUtil::RectContains(m_PanelRect, m_RootRect));
}

TEST_F(ScreenUtilTest, AFadeRunsInRealTimeAndProgressInGameTime) {
    // Static, so that the two lambdas can reach it without a capture.
    static std::vector<float> progress;
    const auto image = m_Panel->AddComponent<engine::Image>();
    image->SetColor(Color::Red);
    engine::Time::SetTimeScale(0);
    image->StartRoutine(Fade(m_RootRect, 0, 0.5f));
    image->StartRoutine(
        DoForDuration(0.5f, [](float value) { progress.push_back(value); }, [] { progress.push_back(-1); }));
    Step(1, 0.25f);
    // Game time stands still, yet a quarter of a second out of half a second has taken alpha from
    // 1 to 0.5; the colour itself is untouched.
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 0.5f));

    engine::Time::SetTimeScale(1);
    Step(3, 0.25f);
    EXPECT_EQ(image->GetColor().a, 0);
    // One 0 comes from the start and one from the frozen frame, then 0.25 / 0.5 and the end. The
    // final -1 is the completion callback, called once although a further frame runs.
    EXPECT_THAT(progress, ElementsAre(0, 0, 0.5f, 1, -1));
}

} // namespace
