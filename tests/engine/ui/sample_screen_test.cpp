/*
 * Builds one screen out of many kinds of widget and checks its layout, taps and drawing on three
 * display sizes. The SampleScreen text goes through UiTest::Show, which wraps it in an object with
 * a canvas. The test then hands out a round sprite by tag, fills the grid with copies of its cell,
 * and for each size runs frames, captures a picture and checks it. The screen is built once and
 * only the display changes, so each size also tests the change from the one before.
 */
#include <cstdlib>

#include "engine/gfx/graphics.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/graphics/image.h"
#include "support/pixels.h"
#include "ui_test.h"

using namespace engine;

namespace {

// These are members of the canvas's object, not a whole object, because Show adds the braces, the
// rect and the Canvas. The test finds parts by path, such as Body/List/View/Grid, and by the tag
// Round, so renaming either means changing the test too. The 190 in Body's margin is the header's
// height of 150 plus the 40 used on the other sides.
constexpr std::string_view SampleScreen = R"(
  CanvasScaler: {}, Image: { Color: "#1d2033" },
  /Header: { rect: { anchor: "top", height: 150 }, Image: { Color: "#39406b" },
    /Title: { rect: { margin: [150, 10] }, Shadow: {}, Outline: { Color: "#1d2033", Width: 5 },
              Text: { Text: "Every widget", FontSize: 72, Style: "Bold" } },
    /Close: { rect: { anchor: "top-right", size: 100, margin: 25 }, tag: "Round", Image: { Color: "#ee5253" }, Button: {},
              /Label: { rect: "fill", Text: { Text: "×", FontSize: 72 } } } },
  /Body: { rect: { margin: [40, 40, 40, 190] },
    VerticalLayoutGroup: { Spacing: 28, ControlWidth: true, ControlHeight: true, ExpandWidth: true },
    /Scripts: { tag: "Round", Image: { Color: "#2b3050" },
      VerticalLayoutGroup: { Padding: 32, Spacing: 8, ControlWidth: true, ControlHeight: true, ExpandWidth: true },
      /Latin: { Text: { Alignment: "UpperLeft", Text: "A line that wraps, with <b>bold</b>, <color=#ff9f43>coloured</color> and <size=56>large</size> words, and a façade of fine office naïveté." } },
      /Korean: { Text: { Alignment: "UpperLeft", Text: "다음 방으로 이동하세요" } },
      /Thai: { Text: { Alignment: "UpperLeft", Text: "ยินดีต้อนรับสู่ห้องที่สี่" } },
      /Arabic: { Text: { Alignment: "UpperRight", Text: "مرحبا بك في الغرفة 12" } } },
    /Pictures: { HorizontalLayoutGroup: { ExpandWidth: true },
      /Simple: { rect: { size: [180, 150] }, tag: "Round", Image: { Type: "Simple", PreserveAspect: true, Color: "#54a0ff" } },
      /Radial: { rect: { size: 150 }, tag: "Round",
                 Image: { Type: "Filled", FillMethod: "Radial", FillOrigin: "Top", FillAmount: 0.7, Color: "#1dd1a1" } },
      /Linear: { rect: { size: 150 }, tag: "Round", Image: { Type: "Filled", FillOrigin: "Bottom", FillAmount: 0.6, Color: "#feca57" } },
      /Masked: { rect: { size: 150 }, tag: "Round", Image: { Type: "Simple" }, Mask: {},
                 /Band: { rect: { size: [300, 60] }, rotation: 30, RawImage: { Color: "#ee5253" } } },
      /Fitted: { rect: { size: [200, 150] }, tag: "Round", Image: { Color: "#39406b" },
                 /Label: { rect: { margin: 16 }, Text: { Text: "Shrunk until it fits", FontSize: 90, BestFit: true } } } },
    /Slider: { LayoutElement: { MinHeight: 70 }, Slider: { Fill: "Fill", Handle: "Knob", Value: 0.4 },
      /Track: { rect: { anchor: "fill", height: 28, margin: [35, 0] }, tag: "Round", Image: { Color: "#39406b" },
        /Fill: { rect: "fill", tag: "Round", Image: { Color: "#ff9f43" } },
        /Knob: { rect: { size: 70 }, tag: "Round", Image: {} } } },
    /Buttons: { LayoutElement: { MinHeight: 120 },
      HorizontalLayoutGroup: { Spacing: 24, ControlWidth: true, ExpandWidth: true },
      /Play: { tag: "Round", Image: { Color: "#10ac84" }, Button: {}, /Label: { rect: "fill", Text: { Text: "Play" } } },
      /Locked: { tag: "Round", Image: { Color: "#10ac84" }, Button: { Interactable: false }, /Label: { rect: "fill", Text: { Text: "Locked" } } },
      /Faded: { tag: "Round", Image: { Color: "#10ac84" }, CanvasGroup: { Alpha: 0.4 }, /Label: { rect: "fill", Text: { Text: "Faded" } } } },
    /List: { LayoutElement: { FlexibleHeight: 1 }, Image: { Color: "#2b3050" },
      ScrollView: { Viewport: "View", VerticalScrollbar: "Bar" },
      /View: { rect: { margin: { right: 24 } }, RectMask: {},
        /Grid: { rect: "top", ContentFitter: { Height: "Preferred" },
          GridLayoutGroup: { CellSize: [210, 210], Spacing: [20, 20], Padding: 24 },
          /Cell: { tag: "Round", Image: { Color: "#5f27cd" }, /Label: { rect: "fill", Text: { Text: "Cell" } } } } },
      /Bar: { rect: { anchor: "right", width: 16, margin: 8 }, Scrollbar: { Handle: "Handle" },
              /Handle: { rect: "fill", tag: "Round", Image: { Color: "#8395a7" } } } } },
)";

using UiSampleScreenTest = UiTest;

// Set QUOR_SCREENSHOTS to a folder to look at the pictures.
TEST_F(UiSampleScreenTest, FitsPhonesAndTablets) {
    // The circle is white so that the Color of each image decides what is seen.
    const auto round = New<Sprite>(New<Texture>(Bitmap::DecodeSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="144" height="144"><circle cx="72" cy="72" r="72" fill="#fff"/></svg>)")));
    // Borders of 71 on a picture 144 wide leave 144 - 2 * 71 = 2 pixels in the middle to stretch,
    // so a sliced image keeps round corners at whatever size it has.
    round->Border = {71, 71, 71, 71};
    round->PixelsPerUnit = 200;

    Show(SampleScreen);
    // This has to follow Show, which creates m_Root, and precede the copying of the cell, since
    // the loop does not run again for the copies.
    for (const Ref<Image>& image : m_Root->GetComponentsInChildren<Image>()) {
        if (image->GetSceneObject()->CompareTag("Round")) image->SetSprite(round);
    }
    const Ref<RectTransform> grid = Get("Body/List/View/Grid");
    // The screen already has one cell, so counting from 1 adds 29 copies and makes 30.
    for (int cell = 1; cell < 30; ++cell) Instantiate(grid->GetChild(0)->GetSceneObject(), grid);

    // The widths and heights stand at 9:16, 9:20 and 3:4, so both a narrow and a wide screen are
    // covered.
    for (const Vector2Int& size : {Vector2Int(1080, 1920), Vector2Int(720, 1600), Vector2Int(1536, 2048)}) {
        Screen::SetDisplaySize(size.x, size.y);
        // The frames run after the size is set and before the capture, so that the picture and the
        // areas read below belong to the new size.
        Step(2);
        const Bitmap picture = Graphics::Capture();
        // Without the variable nothing is written. With it set to "out", the first picture is
        // out/ui_sample_1080x1920.png.
        if (const char* folder = std::getenv("QUOR_SCREENSHOTS")) {
            picture.SavePng(Format("{0}/ui_sample_{1}x{2}.png", folder, size.x, size.y));
        }
        // AreaOf gives left, bottom, width and height, so x is the gap on the left and y the gap
        // below. Both come from Body's margin of 40, and comparing them with each other needs no
        // knowledge of the canvas's scale.
        const Vector4 list = AreaOf("Body/List");
        EXPECT_NEAR(list.y, list.x, 0.1) << "the list takes what is left, down to the margin";
        // Two pixels below the list the canvas's own colour #1d2033 must show. A list that ran
        // over its margin would put its #2b3050 there. The bytes repeat the colour in SampleScreen
        // and must change with it.
        EXPECT_THAT(picture, test::HasPixel(size.x / 2 + 60, list.y - 2, Color::FromBytes(0x1d, 0x20, 0x33)));
        EXPECT_TRUE(test::CanTap(Get("Header/Close")->GetSceneObject()));
        // Outside the grid alone there are more than twenty images and texts, so the limit holds
        // only while many of them share a draw call.
        EXPECT_LE(Graphics::Stats().DrawCalls, 10);
    }
}

} // namespace
