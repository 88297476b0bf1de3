/*
 * Builds small screens from text, then checks either the pixels of a captured picture or how often
 * each canvas was painted. The pixel tests go through ShowOnBlack or Show and then
 * Graphics::Capture, reading single points whose colour tells whether an element was drawn,
 * clipped or covered. The counting tests go through DrawFrame, which steps the interface and
 * refills one DrawQueue, and they read PaintCount from the canvases' painters. Pixel positions are
 * on a screen of 400 x 200 with y counting upward.
 */
#include "engine/gfx/graphics.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "support/allocations.h"
#include "support/pixels.h"
#include "ui_test.h"

using namespace engine;
using test::HasPixel;

namespace {

class UiDrawingTest : public UiTest {
protected:
    // Puts a black rectangle first, and so beneath the members, so that a point they leave
    // uncovered reads as black. The members are pasted into the same screen text and must be valid
    // entries of it.
    void ShowOnBlack(std::string_view members) {
        Show(Concat(R"(/Back: { rect: "fill", Image: { Color: "#000" } }, )", members));
    }

    static Ref<Sprite> SpriteOf(std::string_view shapes) {
        return New<Sprite>(New<Texture>(Bitmap::DecodeSvg(
            Concat(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)", shapes, "</svg>"))));
    }

    /// Steps a frame and collects its picture, as the window does.
    void DrawFrame() {
        Step();
        // The queue is reused from frame to frame, so without this the last frame's contents would
        // still be in it.
        m_Queue.Clear();
        DrawQueue::Collecting()(m_Queue);
    }

    DrawQueue m_Queue;
};

// Shown must have the Expected colour and Hidden must be black. The default Hidden point lies in
// the lower left corner, well outside an element of 100 x 100 in the middle.
struct PixelCase {
    const char* Screen;
    Vector2Int Shown;
    Color Expected;
    Vector2Int Hidden{5, 5};
};

TEST_F(UiDrawingTest, OrderAlphaClippingAndFillsShowInThePixels) {
    // Nested alphas multiply, also across a canvas: 0.5 * 0.5 = 0.25. Nested masks intersect: 150
    // to 250 and 200 to 300 leave x from 200 to 250. A radial fill of 0.375 covers 135 degrees
    // clockwise from the top; (245, 62) lies at about 130 degrees and (238, 55) at about 140. A
    // square turned by 45 degrees reaches 70.7 from its centre, so the mask holds a point 60 to
    // the right but not (245, 145), which an unturned one would.
    const PixelCase cases[] = {
        {R"(/A: { Image: { Color: "#f00" } }, /B: { Image: { Color: "#00f" } })", {200, 100}, Color::Blue},
        {R"(/A: { Image: { Color: "#f00" }, Canvas: { OverrideSorting: true, SortOrder: 2 } },
            /B: { Image: { Color: "#00f" }, Canvas: { OverrideSorting: true, SortOrder: 1 } })",
         {200, 100},
         Color::Red},
        {R"(/A: { CanvasGroup: { Alpha: 0.5 }, rect: { x: 100 },
                  /B: { Canvas: { OverrideSorting: true }, CanvasGroup: { Alpha: 0.5 }, Image: {} } })",
         {300, 100},
         {0.25f, 0.25f, 0.25f},
         {200, 100}},
        {R"(/A: { RectMask: {}, /B: { RectMask: {}, rect: { x: 50 }, /C: { Image: {}, rect: { size: 500 } } } })",
         {240, 100},
         Color::White,
         {260, 100}},
        {R"(/A: { Image: { Type: "Filled", FillOrigin: "Top", FillAmount: 0.25 } })",
         {200, 130},
         Color::White,
         {200, 120}},
        {R"(/A: { Image: { Type: "Filled", FillMethod: "Radial", FillOrigin: "Top", FillAmount: 0.375 } })",
         {245, 62},
         Color::White,
         {238, 55}},
        {R"(/A: { Mask: { ShowGraphic: false }, Image: {}, rotation: 45,
                  /B: { Image: { Color: "#0f0" }, rect: { size: 500 } } })",
         {260, 100},
         Color::Green,
         {245, 145}},
    };
    for (const PixelCase& test : cases) {
        ShowOnBlack(test.Screen);
        const Bitmap picture = Graphics::Capture();
        EXPECT_THAT(picture, HasPixel(test.Shown.x, test.Shown.y, test.Expected)) << test.Screen;
        EXPECT_THAT(picture, HasPixel(test.Hidden.x, test.Hidden.y, Color::Black)) << test.Screen;
    }
}

// The border of 10 keeps its size while the sprite is stretched over the screen, so red ends at x
// = 10 and green starts at y = 190. Plain stretching would make the left column about 133 wide.
TEST_F(UiDrawingTest, ASlicedSpriteKeepsItsBorderAndShowsOnceItsAtlasArrives) {
    const auto frame = SpriteOf(R"(<rect width="30" height="30" fill="#f00"/><rect width="30" height="10" fill="#0f0"/>
                                   <rect x="10" y="10" width="10" height="10" fill="#00f"/>)");
    // The middle's 10 texels are stretched over 380 pixels. With smooth filtering, the colours
    // would still be mixed 2 pixels from an edge, where they are read.
    frame->GetTexture()->Filter = TextureFilter::Point;
    const auto late = New<Sprite>();
    late->Border = {10, 10, 10, 10};
    ShowOnBlack(R"(/A: { rect: "fill", Image: {} })");
    Get<Image>("A")->SetSprite(late);
    // A sprite without a texture draws nothing, not a white rectangle.
    EXPECT_THAT(Graphics::Capture(), HasPixel(200, 100, Color::Black));

    // The image is not touched here: it has to notice by itself that its sprite now has a texture.
    late->SetTexture(frame->GetTexture(), frame->Region());
    const Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(8, 100, Color::Red));
    EXPECT_THAT(picture, HasPixel(12, 100, Color::Blue));
    EXPECT_THAT(picture, HasPixel(200, 192, Color::Green));
    EXPECT_THAT(picture, HasPixel(200, 188, Color::Blue));
}

TEST_F(UiDrawingTest, EveryKindOfChangeShowsInTheNextPicture) {
    // Each change must take the white A away from the middle or put something black over it. Shade
    // lies under A in the same canvas, so A turns black as first sibling. Cover belongs to the
    // root canvas and wins once Menu sorts below it or loses its own sorting.
    const std::function<void()> changes[] = {
        [&] { Get<Image>("Panel/Menu/A")->SetColor(Color::Black); },
        [&] { Get<Image>("Panel/Menu/A")->SetEnabled(false); },
        [&] { Get<Image>("Panel/Menu/A")->SetRendererAlpha(0); },
        [&] { Get("Panel/Menu/A")->SetAsFirstSibling(); },
        [&] { Get("Panel/Menu/A")->SetSizeDelta({0, 0}); },
        [&] { Get("Panel")->SetAnchoredPosition({100, 0}); },
        [&] { Get("Panel")->SetLocalScale(Vector3(0)); },
        [&] { Get<CanvasGroup>("Panel")->SetAlpha(0); },
        [&] { Get<Canvas>("Panel/Menu")->SetEnabled(false); },
        [&] { Get<Canvas>("Panel/Menu")->SetSortOrder(-1); },
        [&] { Get<Canvas>("Panel/Menu")->SetOverrideSorting(false); },
        [&] { DestroyImmediate(Get<Canvas>("Panel/Menu")); },
        [&] { Get("Panel/Menu")->GetSceneObject()->SetActive(false); },
        [&] { DestroyImmediate(Get("Panel/Menu")->GetSceneObject()); },
    };
    // The screen is built anew for each change, since some destroy parts of it; the lambdas
    // therefore look their targets up only when called.
    for (const auto& change : changes) {
        Show(R"(/Panel: { CanvasGroup: {}, /Menu: { Canvas: { OverrideSorting: true },
                  /Shade: { Image: { Color: "#000" } }, /A: { Image: {} } } },
                /Cover: { rect: "fill", Image: { Color: "#000" } })");
        // Proves that A was visible and has been painted once, so that the black afterwards comes
        // from the change.
        ASSERT_THAT(Graphics::Capture(), HasPixel(200, 100, Color::White));
        change();
        EXPECT_THAT(Graphics::Capture(), HasPixel(200, 100, Color::Black)) << "change " << &change - changes;
    }
}

TEST_F(UiDrawingTest, OnlyAChangedLayerIsPaintedAgain) {
    Show(R"(/Menu: { Canvas: { OverrideSorting: true }, VerticalLayoutGroup: {}, /Label: { Text: { Text: "1" } } },
            /List: { Canvas: { OverrideSorting: true }, ScrollView: {}, /Content: { Image: {} } })");
    const CanvasPainter& menu = Get<Canvas>("Menu")->Painter();
    const CanvasPainter& list = Get<Canvas>("List")->Painter();
    EXPECT_EQ(menu.PaintCount(), 0) << "nothing is painted until a picture is wanted";

    DrawFrame();
    // Counting starts after the first frame, which has to paint both canvases. The second finds
    // nothing changed and must not allocate, with a layout group and a scroll view on screen.
    const AllocationCounter allocations;
    DrawFrame();
    EXPECT_EQ(allocations.Count(), 0u);

    Get<Text>("Menu/Label")->SetText("2");
    DrawFrame();
    // One paint for the first frame and one for the new text; the frame between them added none.
    EXPECT_EQ(menu.PaintCount(), 2);
    EXPECT_EQ(list.PaintCount(), 1);
}

TEST_F(UiDrawingTest, AChangeIsPaintedAfterAPictureAMoveOrAnotherChange) {
    // A mark's walk up stops where one was taken already: that must not outlast a picture, a move under another
    // canvas, a change of culling or of a canvas's sorting.
    Show(R"(/A: { Canvas: { OverrideSorting: true }, /Near: { /X: { Image: {} } } },
            /B: { Canvas: { OverrideSorting: true }, /Y: { Image: {} } })");
    // The order A, B, root matches Change::Painted.
    const CanvasPainter* const painters[] = {&Get<Canvas>("A")->Painter(), &Get<Canvas>("B")->Painter(),
                                             &m_Root->GetComponent<Canvas>()->Painter()};
    DrawFrame();
    // Held as references because the paths stop working once Near moves under Y.
    const Ref<Image> x = Get<Image>("A/Near/X");
    const Ref<Image> y = Get<Image>("B/Y");
    struct Change {
        std::function<void()> Make;
        /// How often A, B and the root canvas are painted after it.
        std::array<int, 3> Painted;
    };
    // The changes build on each other, so their order matters: from the fourth on, X belongs to B.
    // Under a culled Y a new colour paints nothing, and once B gives up its sorting the root
    // paints its content. Each colour differs from the one before, so each call really changes
    // something.
    const Change changes[] = {
        {[&] { x->SetColor(Color::Red); }, {1, 0, 0}},
        {[&] { x->SetColor(Color::Blue); }, {1, 0, 0}},
        {[&] {
             // Three marks in two canvases still cost one paint each.
             x->SetColor(Color::Green);
             y->SetColor(Color::Green);
             x->SetColor(Color::Black);
         },
         {1, 1, 0}},
        {[&] { Get("A/Near")->SetParent(Get("B/Y"), false); }, {1, 1, 0}},
        {[&] { x->SetColor(Color::Red); }, {0, 1, 0}},
        {[&] { Get("B/Y")->SetCulled(true); }, {0, 1, 0}},
        {[&] { x->SetColor(Color::Blue); }, {0, 0, 0}},
        {[&] { Get("B/Y")->SetCulled(false); }, {0, 1, 0}},
        {[&] { x->SetColor(Color::White); }, {0, 1, 0}},
        {[&] { Get<Canvas>("B")->SetOverrideSorting(false); }, {0, 0, 1}},
        {[&] { x->SetColor(Color::Red); }, {0, 0, 1}},
    };
    for (const Change& change : changes) {
        std::array<int, 3> before{};
        // Counts only ever grow here, so the change is judged by the difference.
        for (size_t i = 0; i < before.size(); ++i) before[i] = painters[i]->PaintCount();
        change.Make();
        DrawFrame();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(painters[i]->PaintCount() - before[i], change.Painted[i])
                << "change " << &change - changes << ", painter " << i;
    }
}

} // namespace
