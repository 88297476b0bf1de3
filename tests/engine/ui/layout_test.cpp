/*
 * Checks where rectangles end up, from the rect shorthand through parenting and screen scaling to
 * layout groups and fitters. Each test builds a screen from text with Show, optionally changes it,
 * and compares areas written as x, y, width and height from the lower left corner. Except where
 * the scaler's test sets another size, the screen is 400 x 200. Changes made after Show are
 * settled by Step, or by Layout::RebuildNow where no frame is wanted.
 */
#include "engine/ui/layout/layout.h"

#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_element.h"
#include "ui_test.h"

using namespace engine;
using test::Near;

namespace {

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, RectShorthandPlacesRectangles) {
    // Four margins mean left, bottom, right, top: [10, 20, 30, 40] leaves 400 - 40 = 360 by 200 -
    // 60 = 140 at (10, 20). Two mean horizontal and vertical. An edge anchor stretches along its
    // edge unless a size is given there: "top" with height 30 and margin [10, 5] is 380 wide and
    // starts at 200 - 5 - 30 = 165. With a corner anchor the margin is the distance from that
    // corner, as in 400 - 8 - 20 = 372.
    const std::pair<const char*, Vector4> cases[] = {
        {R"({})", {150, 50, 100, 100}},
        {R"("fill")", {0, 0, 400, 200}},
        {R"({ margin: [10, 20, 30, 40] })", {10, 20, 360, 140}},
        {R"({ margin: { top: 50 }, pivot: [0, 1] })", {0, 0, 400, 150}},
        {R"({ size: [40, 20], y: 30 })", {180, 120, 40, 20}},
        {R"({ anchor: "top", height: 30, margin: [10, 5] })", {10, 165, 380, 30}},
        {R"({ anchor: "top", size: [40, 30] })", {180, 170, 40, 30}},
        {R"({ anchor: "right", width: 50 })", {350, 0, 50, 200}},
        {R"({ anchor: "bottom-left", size: 20, pos: [5, 6] })", {5, 6, 20, 20}},
        {R"({ anchor: "top-right", size: 20, margin: 8 })", {372, 172, 20, 20}},
        {R"({ anchor: "fill", height: 20 })", {0, 90, 400, 20}},
        {R"({ anchor: [0.25, 0.5], size: 20 })", {90, 90, 20, 20}},
        {R"({ anchor: [0, 0, 0.5, 1], margin: 10 })", {10, 10, 180, 180}},
    };
    for (const auto& [rect, area] : cases) {
        Show(Concat("/A: { rect: ", rect, " }"));
        EXPECT_THAT(AreaOf("A"), Near(area)) << rect;
    }
    // An unknown anchor name, a wrong count of numbers and an unknown key are errors and are not
    // ignored.
    for (const char* rect : {R"("middle")", "{ size: [1, 2, 3] }", "{ margin: { up: 1 } }", "{ wide: 3 }"}) {
        EXPECT_ANY_THROW(Show(Concat("/A: { rect: ", rect, " }"))) << rect;
    }
}

TEST_F(UiLayoutTest, AnchoredAndWorldPositionsFollowEachOther) {
    Show(R"(/Left: { rect: { anchor: "left", width: 100 }, /A: { rect: { anchor: "top-right", size: 20 } } },
            /Right: { rect: { anchor: "right", width: 100 } })");
    const Ref<RectTransform> a = Get("Left/A");
    // The anchor is Left's upper right corner at (100, 200), so the anchored position becomes (90
    // - 100, 150 - 200).
    a->SetPosition({90, 150, 0});
    EXPECT_THAT(a->AnchoredPosition(), Near(Vector2(-10, -50)));

    // Widening Left moves the anchor to x = 200, and A follows it with its offset unchanged.
    Get("Left")->SetSize(UiAxis::Horizontal, 200);
    EXPECT_THAT(a->Position(), Near(Vector3(190, 150, 0)));

    // With false the anchored position is kept and A jumps to the new parent's corner: 400 - 10 =
    // 390. Without it the place on screen is kept, and the offset becomes 390 - 200 = 190.
    a->SetParent(Get("Right"), false);
    EXPECT_THAT(a->Position(), Near(Vector3(390, 150, 0)));
    a->SetParent(Get("Left"));
    EXPECT_THAT(a->Position(), Near(Vector3(390, 150, 0)));
    EXPECT_THAT(a->AnchoredPosition(), Near(Vector2(190, -50)));

    const auto copy =
        Cast<RectTransform>(Instantiate(Get("Left")->GetSceneObject(), m_Root->GetTransform())->GetTransform());
    EXPECT_THAT(copy->GetChild(0)->Position(), Near(Vector3(390, 150, 0)));
}

TEST_F(UiLayoutTest, TheScalerKeepsTheReferenceInsideEveryScreen) {
    Show(R"(CanvasScaler: {}, /A: { rect: "fill" })");
    // The smaller of the two ratios to 1080 x 1920 sets the scale. For 720 x 1600 that is 720 /
    // 1080, which gives a canvas of 1080 x 2400; for 1536 x 2048 it is 2048 / 1920, which gives
    // 1440 x 1920. The canvas is thus never smaller than the reference on either axis.
    const std::pair<Vector2Int, Vector2> cases[] = {
        {{1080, 1920}, {1080, 1920}}, {{720, 1600}, {1080, 2400}}, {{1536, 2048}, {1440, 1920}}};
    for (const auto& [screen, canvas] : cases) {
        Screen::SetDisplaySize(screen.x, screen.y);
        Step();
        EXPECT_THAT(Get("A")->Size(), Near(canvas));
        EXPECT_THAT(AreaOf("A"), Near(Vector4(0, 0, screen.x, screen.y)));
    }
}

TEST_F(UiLayoutTest, AScreenCanvasMovedUnderAnotherFillsItsParent) {
    Show(R"(CanvasScaler: {}, /Slot: { rect: { margin: 96 } })");
    test::CreateCanvas("Menus")->SetParent(Get("Slot"));
    // The scale on this screen is 200 / 1920, so a margin of 96 units is 10 pixels. The moved
    // canvas takes its parent's size in units and is not scaled a second time.
    EXPECT_THAT(AreaOf("Slot/Menus"), Near(Vector4(10, 10, 380, 180)));
    EXPECT_EQ(Get("Slot/Menus")->Size(), Get("Slot")->Size());
}

// The group's text, the members of its two children, and the areas expected for them.
struct GroupCase {
    const char* Group;
    const char* A;
    const char* B;
    Vector4 AreaA;
    Vector4 AreaB;
};

TEST_F(UiLayoutTest, GroupsPlaceTheirChildren) {
    const char* const small = "rect: { size: [40, 20] }";
    // Centred with spacing: 40 + 10 + 40 = 90 starts at (400 - 90) / 2 = 155. Flexible widths 1
    // and 2 share the 300 left over after the preferred 100, giving 200 each. With too little
    // room, children grow from minimum towards preferred by one fraction: (400 - 100) / (700 -
    // 100) = 0.5, so A gets 100 + 0.5 * 400 = 300 and B 100. Grid columns must fit with their
    // spacing: 195 + 10 + 195 = 400 does, while 196 makes 402 and leaves one column.
    const GroupCase cases[] = {
        {"HorizontalLayoutGroup: { Spacing: 10 }", small, small, {155, 90, 40, 20}, {205, 90, 40, 20}},
        {R"(HorizontalLayoutGroup: { ChildAlignment: "LowerRight", Padding: 5, ReverseArrangement: true })",
         small,
         small,
         {355, 5, 40, 20},
         {315, 5, 40, 20}},
        {"HorizontalLayoutGroup: { ExpandWidth: true }", small, small, {80, 90, 40, 20}, {280, 90, 40, 20}},
        {"HorizontalLayoutGroup: { ControlWidth: true }",
         "LayoutElement: { PreferredWidth: 100, FlexibleWidth: 1 }",
         "LayoutElement: { FlexibleWidth: 2 }",
         {0, 50, 200, 100},
         {200, 50, 200, 100}},
        {"HorizontalLayoutGroup: { ControlWidth: true }",
         "LayoutElement: { MinWidth: 100, PreferredWidth: 500 }",
         "LayoutElement: { PreferredWidth: 200 }",
         {0, 50, 300, 100},
         {300, 50, 100, 100}},
        {"VerticalLayoutGroup: { Spacing: 5, Padding: { top: 10 } }",
         small,
         "rect: { size: [60, 30], pivot: [0, 0] }",
         {180, 170, 40, 20},
         {170, 135, 60, 30}},
        {"VerticalLayoutGroup: { ControlWidth: true, ExpandWidth: true, Padding: [20, 0] }",
         small,
         small,
         {20, 180, 360, 20},
         {20, 160, 360, 20}},
        {"VerticalLayoutGroup: {}",
         "LayoutElement: { IgnoreLayout: true }",
         small,
         {150, 50, 100, 100},
         {180, 180, 40, 20}},
        {"GridLayoutGroup: { CellSize: [195, 50], Spacing: [10, 4] }",
         small,
         small,
         {0, 150, 195, 50},
         {205, 150, 195, 50}},
        {"GridLayoutGroup: { CellSize: [196, 50], Spacing: [10, 4] }",
         small,
         small,
         {102, 150, 196, 50},
         {102, 96, 196, 50}},
        {R"(GridLayoutGroup: { Constraint: "FixedRowCount", ChildAlignment: "UpperLeft" })",
         small,
         small,
         {0, 100, 100, 100},
         {0, 0, 100, 100}},
        {R"(GridLayoutGroup: { Constraint: "FixedColumnCount", ConstraintCount: 0 })",
         small,
         small,
         {150, 100, 100, 100},
         {150, 0, 100, 100}},
    };
    for (const GroupCase& test : cases) {
        // Off is inactive and sits between the two, so it must take up neither a cell nor spacing.
        Show(Concat("/G: { rect: \"fill\", ", test.Group, ", /A: { ", test.A, " }, /Off: { active: false }, /B: { ",
                    test.B, " } }"));
        EXPECT_THAT(AreaOf("G/A"), Near(test.AreaA)) << test.Group;
        EXPECT_THAT(AreaOf("G/B"), Near(test.AreaB)) << test.Group;
    }
}

TEST_F(UiLayoutTest, NestedFittersSettleWithinTheFrameOfEachChange) {
    Show(R"(/Outer: { VerticalLayoutGroup: { Padding: 5 }, ContentFitter: { Height: "Preferred" },
              /Inner: { VerticalLayoutGroup: { ControlHeight: true }, ContentFitter: { Height: "Preferred" },
                /A: { LayoutElement: { PreferredHeight: 30 } }, /B: { LayoutElement: { PreferredHeight: 40 } } } })");
    // Takes exactly one step, in which the inner fitter's new height must already have reached the
    // outer one.
    const auto heightAfterFrame = [this] {
        Step();
        return Get("Outer")->Size().y;
    };
    // Two paddings of 5 around 30 + 40. The later heights follow the same sum: 10 + 50 + 40 = 100,
    // 10 + 50 = 60, and 10 with no child left.
    EXPECT_EQ(Get("Outer")->Size().y, 80);
    Get<LayoutElement>("Outer/Inner/A")->SetPreferredHeight(50);
    EXPECT_EQ(heightAfterFrame(), 100);
    Get("Outer/Inner/B")->GetSceneObject()->SetActive(false);
    EXPECT_EQ(heightAfterFrame(), 60);
    Destroy(Get("Outer/Inner/A")->GetSceneObject());
    EXPECT_EQ(heightAfterFrame(), 10);

    Get("Outer/Inner/B")->GetSceneObject()->SetActive(true);
    // No frame is stepped here: the rebuild alone must bring B's 40 back in, for 40 + 10 = 50.
    Layout::RebuildNow(*Get("Outer"));
    EXPECT_EQ(Get("Outer")->Size().y, 50);
}

TEST_F(UiLayoutTest, ATextsHeightFollowsFromTheWidthThatItIsGiven) {
    Show(R"(/Box: { rect: { width: 400 }, ContentFitter: { Height: "Preferred" },
              VerticalLayoutGroup: { ControlWidth: true, ControlHeight: true },
              /Label: { Text: { Text: "aaaa bbbb cccc", FontSize: 20 } } })");
    // Taken from the box while the text fits on one line, so no font metrics are written down.
    const float line = Get("Box")->Size().y;
    EXPECT_NEAR(Get("Box/Label")->Size().x, Get<Text>("Box/Label")->PreferredWidth(), 1);

    Get("Box")->SetSize(UiAxis::Horizontal, 60);
    // The narrower width breaks the text into three lines, and the height must follow within the
    // same frame.
    Step();
    EXPECT_NEAR(Get("Box")->Size().y, 3 * line, 3);
    Get<Text>("Box/Label")->SetText("aaaa");
    Step();
    EXPECT_EQ(Get("Box")->Size().y, line);
}

} // namespace
