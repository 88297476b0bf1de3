/*
 * Feeds presses, drags and wheel turns into a built screen and checks which element is hit, which
 * events it hears and how controls move. Show and the helpers of UiPointerTest set the scene,
 * while Tap, Drag, DragFrom and PressAt play the finger. Recorder writes the events that reach it
 * into one string, so a comparison covers their order as well as their number. The numbers assume
 * a screen of 400 x 200 and, unless given otherwise, elements of 100 x 100 in its middle.
 */
#include "engine/base/exception.h"
#include "engine/gfx/camera.h"
#include "engine/input/input.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics/graphic.h"
#include "ui_test.h"

using namespace engine;
using namespace test;
using testing::ElementsAre;

namespace {

class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    // Empties the record as it returns it, so each check sees only what happened since the last
    // one.
    std::string Take() { return std::exchange(m_Heard, {}); }

private:
    void OnPointerDown(const PointerEvent& event) override { Note("down", event); }
    void OnPointerUp(const PointerEvent& event) override { Note("up", event); }
    void OnPointerClick(const PointerEvent& event) override { Note("click", event); }
    void OnPointerEnter(const PointerEvent& event) override { Note("enter", event); }
    void OnPointerExit(const PointerEvent& event) override { Note("exit", event); }

    // Appends the event's name and pointer number, so a press by the first finger reads "down0".
    void Note(std::string_view what, const PointerEvent& event) {
        m_Heard += Concat(m_Heard.empty() ? "" : " ", what, event.PointerId);
    }

    std::string m_Heard;
};

class UiPointerTest : public UiTest {
protected:
    static constexpr Vector2 Middle{200, 100};

    Ref<Recorder> Listen(std::string_view path) const { return Get(path)->GetSceneObject()->AddComponent<Recorder>(); }

    static std::string HitAt(Vector2 point) {
        const Ref<Graphic> hit = EventSystem::Raycast(point);
        return hit ? hit->Name() : "";
    }

    /// A viewport of 100 x 100 in the middle, over content that is 500 high.
    Ref<ScrollView> ShowList(std::string_view fields = "", std::string_view rows = "") {
        // The fields land inside the ScrollView's braces and the rows become children of Content.
        // Bar is there in each list, but moves with it only if the fields name it as a scrollbar.
        Show(Concat("/List: { Image: {}, RectMask: {}, ScrollView: { ", fields,
                    R"( }, /Content: { rect: { anchor: "top", height: 500 }, )", rows, R"( } },
                    /Bar: { rect: { anchor: "right", width: 20 }, Image: {}, Scrollbar: { Handle: "Handle" },
                            /Handle: { rect: "fill" } })"));
        return Get<ScrollView>("List");
    }
    // Content hangs from the viewport's top, so this is 0 at the start, grows as the content moves
    // up and ends at 500 - 100 = 400.
    float Scrolled() const { return Get("List/Content")->AnchoredPosition().y; }
};

TEST_F(UiPointerTest, TheLastDrawnTargetIsHit) {
    // A covers x from 150 to 250, and the point is x = 200. B moved by 51 starts at 201 and
    // misses; moved by 80 at scale 2 it starts at 180 and is hit; moved by 60 and turned by 45
    // degrees it reaches 70.7 from its centre, to about 189. Transparency does not prevent a hit.
    // SortOrder counts only with OverrideSorting, and a canvas with that setting is hit even
    // outside the RectMask around it.
    const std::pair<const char*, const char*> cases[] = {
        {"/B: { Image: {} }", "B"},
        {R"(/B: { Image: { Color: "#00000000" }, CanvasGroup: { Alpha: 0 } })", "B"},
        {"/B: { Image: {}, /C: { Image: {} } }", "C"},
        {"/B: { Image: {}, rect: { x: 51 } }", "A"},
        {"/B: { Image: {}, rect: { x: 80 }, scale: 2 }", "B"},
        {"/B: { Image: {}, rect: { x: 60 }, rotation: 45 }", "B"},
        {"/B: { Image: {}, scale: 0 }", "A"},
        {"/B: { Image: {}, active: false }", "A"},
        {"/B: { Image: { RaycastTarget: false } }", "A"},
        {"/B: { Text: {} }", "A"},
        {"/B: { CanvasGroup: { BlocksRaycasts: false }, /C: { Image: {} } }", "A"},
        {"/B: { Canvas: { Enabled: false }, /C: { Image: {} } }", "A"},
        {"/B: { Canvas: { ReceivesPointer: false }, /C: { Image: {} } }", "A"},
        {"/B: { Canvas: { OverrideSorting: true, SortOrder: -1 }, Image: {} }", "A"},
        {"/B: { Canvas: { OverrideSorting: true }, Image: {} }, /C: { Image: {} }", "B"},
        {"/B: { Canvas: { SortOrder: 5 }, Image: {} }, /C: { Image: {} }", "C"},
        {"/B: { RectMask: {}, rect: { x: 60 }, /C: { Image: {}, rect: { size: 300 } } }", "A"},
        {"/B: { Mask: {}, Image: {}, rect: { x: 60 }, /C: { Image: {}, rect: { size: 300 } } }", "A"},
        {"/B: { RectMask: {}, rect: { x: 60 }, /C: { Canvas: { OverrideSorting: true }, Image: {}, rect: { x: -60 } } "
         "}",
         "C"},
    };
    for (const auto& [above, hit] : cases) {
        Show(Concat("/A: { Image: {} }, ", above));
        EXPECT_EQ(HitAt(Middle), hit) << above;
    }
}

TEST_F(UiPointerTest, CameraAndWorldCanvasesAreHitThroughTheirCamera) {
    // The tag is what lets Camera::Main find this camera. It is moved and turned so that a canvas
    // which does not follow it would miss the points below.
    const auto eye = BuildObject(R"({ Camera: {}, tag: "MainCamera", position: [5, 2, -10], rotation: [20, 30, 0] })");
    Show(R"(/Corner: { rect: { anchor: "top-right", size: 20 }, Image: {} })");
    const auto canvas = m_Root->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Camera::Main());
    EXPECT_LT(Distance(Get("Corner")->ScreenCenter(), Vector2(390, 190)), 0.01f);
    EXPECT_EQ(HitAt({382, 182}), "Corner");
    EXPECT_EQ(HitAt({378, 182}), "");

    canvas->SetRenderMode(RenderMode::WorldSpace);
    // In world space the canvas stays put while the camera backs away. The picture shrinks to
    // half: Corner's offset from the middle goes from (190, 90) to (95, 45), which is why (295,
    // 145) now hits.
    eye->GetTransform()->SetPosition(eye->GetTransform()->Position() - eye->GetTransform()->Forward() * 100.0f);
    EXPECT_EQ(HitAt({295, 145}), "Corner");
    EXPECT_EQ(HitAt({390, 190}), "");
}

TEST_F(UiPointerTest, APressReachesTheNearestHandlerInOrder) {
    Show("/Pad: { /Icon: { Image: {} } }");
    // Icon is what gets hit, but it has no handler, so the events go up to Pad.
    const Ref<Recorder> pad = Listen("Pad");
    Tap(pad);
    EXPECT_EQ(pad->Take(), "enter0 down0 up0 click0 exit0");
    Drag(pad, {30, 0});
    EXPECT_EQ(pad->Take(), "enter0 down0 up0 click0 exit0");
    // The finger ends at x = 300, outside Pad: the exit comes before the release and there is no
    // click.
    Drag(pad, {100, 0});
    EXPECT_EQ(pad->Take(), "enter0 down0 exit0 up0");
    // A press that began elsewhere brings only enter and exit, even though it is released over
    // Pad.
    DragFrom({20, 100}, {180, 0});
    EXPECT_EQ(pad->Take(), "enter0 exit0");

    PressAt(Middle, 0);
    PressAt(Middle, 1);
    ReleaseAt(Middle, 0);
    // The second finger is still down. Cancelling gives it up and exit but no click.
    Input::InjectCancel();
    Step();
    EXPECT_EQ(pad->Take(), "enter0 down0 enter1 down1 up0 click0 exit0 up1 exit1");

    pad->SetEnabled(false);
    Tap(pad);
    EXPECT_EQ(pad->Take(), "");
}

TEST_F(UiPointerTest, AButtonClicksOnlyWhileInteractableAndSurvivesItsListeners) {
    Show("/Group: { CanvasGroup: { Interactable: false }, /Ok: { Image: {}, Button: {} } }");
    const Ref<Button> button = Get<Button>("Group/Ok");
    // The listener destroys its own button and then throws, so the tap has to finish without the
    // object, and the exception has to arrive as a logged error.
    button->Clicked += [button] {
        DestroyImmediate(button->GetSceneObject());
        throw Exception("clicked");
    };
    Tap(button);
    // Out of the group, the button is held back by its own flag alone.
    button->GetTransform()->SetParent(m_Root->GetTransform());
    button->SetInteractable(false);
    Tap(button);
    // Still alive, so neither of the two taps reached the listener.
    EXPECT_TRUE(button);

    button->SetInteractable(true);
    Tap(button);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("clicked")));
}

TEST_F(UiPointerTest, AListTakesThePressFromARowAndGlidesOn) {
    const auto list = ShowList("", R"(/Row: { rect: "fill", Image: {} })");
    const Ref<Recorder> row = Listen("List/Content/Row");
    // A movement of 6 is too short to count as a drag, so the row gets its click.
    DragFrom(Middle, {0, 6});
    EXPECT_EQ(row->Take(), "enter0 down0 up0 click0 exit0");
    EXPECT_EQ(Scrolled(), 0);

    DragFrom(Middle, {0, 40}, 4);
    // Once the list takes over, the row hears the release but no click.
    EXPECT_EQ(row->Take(), "enter0 down0 up0 exit0");
    EXPECT_FALSE(list->IsDragging());
    StepFor(0.2f);
    // The finger moved only 40; the rest is glide.
    EXPECT_GT(Scrolled(), 70);

    const float caught = Scrolled();
    PressAt(Middle);
    StepFor(0.2f);
    // A finger put down stops the glide at once, hence the exact comparison.
    EXPECT_EQ(Scrolled(), caught);
}

TEST_F(UiPointerTest, AListEndsWithinItsContent) {
    for (const char* movement : {"Elastic", "Clamped"}) {
        const auto list = ShowList(Concat("Movement: \"", movement, "\""));
        DragFrom(Middle, {0, -90});
        // Pulling down at the top goes past the end only when elastic; the clamped list must not
        // follow.
        EXPECT_EQ(Scrolled() < -10, movement == std::string_view("Elastic"));
        StepFor(2);
        EXPECT_NEAR(Scrolled(), 0, 0.1) << movement;

        list->SetVelocity({500, 5000});
        StepFor(3);
        // Either way the list ends at 400. The sideways speed has no effect, as only vertical
        // scrolling is on, and the velocity must come to rest at exactly 0.
        EXPECT_NEAR(Scrolled(), 400, 0.1) << movement;
        EXPECT_EQ(Get("List/Content")->AnchoredPosition().x, 0);
        EXPECT_EQ(list->Velocity(), Vector2(0));
    }
}

TEST_F(UiPointerTest, AListAndItsScrollbarMoveEachOther) {
    const auto list = ShowList(R"(VerticalScrollbar: "../Bar")");
    // The viewport shows 100 of 500, so the handle takes a fifth of the bar's 200, at the top.
    EXPECT_THAT(AreaOf("Bar/Handle"), Near(Vector4(380, 160, 20, 40)));
    list->SetVerticalNormalizedPosition(0.25f);
    Step();
    // The normalized position is 1 at the top and 0 at the bottom: (1 - 0.25) * 400 = 300.
    EXPECT_EQ(Scrolled(), 300);

    Drag(Get("Bar/Handle"), {0, 80});
    // The handle can travel 200 - 40 = 160, so moving it up by 80 scrolls back half the range,
    // 200.
    EXPECT_NEAR(Scrolled(), 100, 0.01);
    MoveTo(Middle);
    Input::InjectScroll({0, 1});
    Step();
    EXPECT_NEAR(Scrolled(), 0, 0.01);
}

TEST_F(UiPointerTest, NestedListsShareDragsByDirection) {
    ShowList("Inertia: false", R"(/Strip: { rect: { anchor: "top", height: 100 }, Image: {},
        ScrollView: { Horizontal: true, Vertical: false, Inertia: false }, /Cards: { rect: { anchor: "left", width: 500 } } })");
    DragFrom(Middle, {-40, 8}, 4);
    DragFrom(Middle, {8, 40}, 4);
    // Each drag goes to the list whose direction it mostly follows. Of four steps of 10, the first
    // is used up in becoming a drag, which leaves 30. Inertia is off, so nothing is added after
    // the release.
    EXPECT_THAT(Get("List/Content/Strip/Cards")->AnchoredPosition(), Near(Vector2(-30, 0)));
    EXPECT_NEAR(Scrolled(), 30, 0.01);
}

TEST_F(UiPointerTest, ASliderFollowsTheFingerOnlyWithAHandle) {
    Show(R"(/Knobbed: { rect: { anchor: "top", height: 20 }, Image: {}, /Fill: { rect: "fill" }, /Knob: {},
                        Slider: { Fill: "Fill", Handle: "Knob", MaxValue: 8, WholeNumbers: true } },
            /Bar: { Image: {}, Slider: { Fill: "Fill", Direction: "TopToBottom" }, /Fill: { rect: "fill" } })");
    DragFrom({10, 190}, {280, -100});
    // The finger ends at x = 290, and 290 / 400 * 8 = 5.8 rounds to 6, although it has left the
    // slider downwards by then. The fill is 6 / 8 of 400 = 300 wide.
    EXPECT_EQ(Get<Slider>("Knobbed")->GetValue(), 6);
    EXPECT_THAT(AreaOf("Knobbed/Fill"), Near(Vector4(0, 180, 300, 20)));

    Get<Slider>("Bar")->SetValue(7);
    // Values beyond the maximum are held at it, here 1.
    EXPECT_EQ(Get<Slider>("Bar")->GetValue(), 1);
    Get<Slider>("Bar")->SetValue(0.25f);
    Drag(Get("Bar"), {0, -40});
    // Without a handle the drag changes nothing. A quarter of the height of 100 is filled from the
    // top, from y = 125 to 150.
    EXPECT_THAT(AreaOf("Bar/Fill"), Near(Vector4(150, 125, 100, 25)));
}

} // namespace
