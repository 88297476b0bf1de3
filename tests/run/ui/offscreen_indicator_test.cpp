/*
 * Checks the arrows at the screen edge that point to targets outside the view. A widget is given a
 * camera and then told which objects to track; for each one it makes an indicator from a template,
 * and every few frames the tests move the target and look at the indicator's place, turn and
 * state. Visibility is judged by a renderer or by a detector component on the target. The last
 * test repeats the turning with the starter template.
 */
#include "run/ui/offscreen_indicator.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/rect_transform.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"
#include "support/ui.h"

namespace {

using engine::RectTransform;
using engine::SceneObject;
using test::Near;

class OffscreenIndicatorTest : public EngineTest {
protected:
    // The camera carries the MainCamera tag because the tests fetch it through Camera::Main. It
    // stays at its default pose, so a target at (0, 0, 10) is in the middle of the view.
    OffscreenIndicatorTest() {
        const auto camera = SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // The three empty behaviours on the arrow serve as its hide, show and destroy animations,
        // picked by index 0, 1 and 2. The bound lies 40 inside the canvas on each side, and the
        // indicators are placed on its edge.
        m_Root = test::BuildObject(R"({ rect: "fill",
            OffScreenIndicatorWidget: { IndicatorTemplate: "Arrow", IndicatorsParent: "All", ScreenBound: "Bound" },
            /Arrow: { rect: { anchor: [0, 0] }, RizevBehaviour: [{}, {}, {}], OffscreenObjectIndicator: {
                HideAnimation: ".:RizevBehaviour:0", ShowAnimation: ".:RizevBehaviour:1",
                DestroyAnimation: ".:RizevBehaviour:2" } },
            /Bound: { rect: { margin: 40 } }, /All: { rect: "fill" } })",
                                   test::CreateCanvas());
        Step();
    }

    Ref<RectTransform> Part(std::string_view path) const {
        return Cast<RectTransform>(m_Root->GetTransform()->Find(path));
    }
    // Counts active children only. The indicator of a visible target stays in the parent, switched
    // off, so the plain child count would be 1 where nothing is shown.
    int ShownIndicators() const {
        return static_cast<int>(std::ranges::count_if(
            Part("All")->Children(), [](const auto& child) { return child->GetSceneObject()->ActiveSelf(); }));
    }

    Ref<SceneObject> m_Root;
};

TEST_F(OffscreenIndicatorTest, AnIndicatorPointsAtItsTargetFromTheEdgeUntilThatIsDestroyed) {
    const auto widget = m_Root->GetComponent<OffScreenIndicatorWidget>();
    // The camera comes first, as the widget measures each tracked target against it.
    widget->Init(engine::Camera::Main());
    const auto chest = SceneObject::Create("Chest");
    chest->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::Cube());
    chest->GetTransform()->SetPosition({0, 0, 10});
    widget->Track(chest);
    Step(2);
    EXPECT_EQ(ShownIndicators(), 0);

    chest->GetTransform()->SetPosition({100, 0, 10});
    Step(2);
    // The arrow is anchored at the corner, so this is a distance from there: 1040 is the right
    // edge of 1080 less the margin of 40, and 960 is half the height, because the target is level
    // with the camera.
    EXPECT_THAT(Part("All/Arrow")->AnchoredPosition(), Near(Vector2(1040, 960)));
    EXPECT_THAT(Part("All/Arrow")->Up(), Near(engine::Axis::Right));

    Destroy(chest);
    Step(2);
    EXPECT_FALSE(widget->IsTracking(chest));
    // The indicator is removed with its target and not just hidden.
    EXPECT_EQ(Part("All")->ChildCount(), 0);
}

TEST_F(OffscreenIndicatorTest, AScreenSpaceDetectorPlacedInContentJudgesByTheMainCamera) {
    const auto widget = m_Root->GetComponent<OffScreenIndicatorWidget>();
    widget->Init(engine::Camera::Main());
    // The target has the detector component and no mesh, unlike the chest of the test before.
    const auto chest = test::BuildObject("{ ScreenSpaceOffscreenDetection: {} }");
    chest->GetTransform()->SetPosition({0, 0, 10});
    widget->Track(chest);
    Step(2);
    EXPECT_EQ(ShownIndicators(), 0);
    struct Case {
        Vector3 At;
        bool Shown;
    };
    // With no renderer at all, only its own point tells.
    const auto indicator = Part("All")->Children().at(0)->GetSceneObject()->GetComponent<OffscreenObjectIndicator>();
    using State = OffscreenObjectIndicator::IndicatorState;
    // The same indicator is taken out of view, back in and out again, so both changes of state are
    // run through, to the right and above.
    for (const Case& c : {Case{{100, 0, 10}, true}, {{0, 0, 10}, false}, {{0, 100, 10}, true}}) {
        chest->GetTransform()->SetPosition(c.At);
        Step(2);
        EXPECT_EQ(indicator->State(), c.Shown ? State::Shown : State::Hidden) << c.At.x << ", " << c.At.y;
    }
}

} // namespace

namespace {

// Runs on the plain engine fixture and builds its own camera and canvas, because the template here
// is the starter asset and not the bare arrow.
TEST_F(EngineTest, TheStarterPointerTurnsTowardsItsTargetWhileItsRewardStaysUpright) {
    const auto camera = SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    const auto root = test::BuildObject(R"({ rect: "fill",
        OffScreenIndicatorWidget: { IndicatorTemplate: "@OffscreenIndicator", IndicatorsParent: "All", ScreenBound: "Bound" },
        /Bound: { rect: { margin: 40 } }, /All: { rect: "fill" } })",
                                        test::CreateCanvas());
    Step();
    const auto widget = root->GetComponent<OffScreenIndicatorWidget>();
    widget->Init(engine::Camera::Main());
    const auto chest = SceneObject::Create("Chest");
    chest->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::Cube());
    widget->Track(chest);
    // Below, left and right of the view. The pointer's up axis must match the direction on the
    // screen: for (0, -100) that is (0, -1).
    for (const Vector3& at : {Vector3(0, -100, 10), Vector3(-100, 0, 10), Vector3(100, 0, 10)}) {
        chest->GetTransform()->SetPosition(at);
        // The pointer needs frames to follow the move before its turn is read.
        Step(3);
        const auto pointer = root->GetTransform()->Find("All")->Children().at(0);
        EXPECT_THAT(pointer->Up(), Near(glm::normalize(Vector3(at.x, at.y, 0)))) << "towards " << at.x << ", " << at.y;
        // The icon is a child of the pointer and would turn with it, so its own rotation has to
        // cancel the parent's. For the target below, that is a half turn.
        EXPECT_THAT(pointer->Find("Icon")->Up(), Near(engine::Axis::Up)) << "towards " << at.x << ", " << at.y;
    }
}

} // namespace
