/*
 * Builds an expanded mail view from a text description and checks when its body can scroll and
 * where it stands after each showing. The widget does its work a frame after it is shown, so the
 * tests step the engine before they read the scroll view.
 */
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/rect_transform.h"
#include "liveops/mail/mail_widgets.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"

namespace {

struct ExpandableMailWidgetTest : EngineTest {
    /// An expanded view whose body is so tall, in an area 400 high.
    Ref<engine::ScrollView> BuildView(int bodyHeight) {
        // ScrollRect and ScrollAreaViewRect name the same object, so the 400 high area is also
        // what the body is measured against: 1200 must scroll and 300 must not.
        m_View = test::BuildObject(Concat(R"({ rect: { size: [600, 800] },
            ExpandableMailWidget: { ScrollRect: "Scroll", ScrollAreaViewRect: "Scroll" },
            /Scroll: { rect: { size: [500, 400] }, ScrollView: { Content: "Body", Horizontal: false }, Image: {},
                       /Body: { rect: { anchor: "top", height: )",
                                          bodyHeight, R"( } } } })"),
                                   m_Canvas);
        Step();
        return m_View->GetTransform()->Find("Scroll")->GetSceneObject()->GetComponent<engine::ScrollView>();
    }

    Ref<engine::RectTransform> m_Canvas = test::CreateCanvas();
    Ref<engine::SceneObject> m_View;
};

TEST_F(ExpandableMailWidgetTest, EachShowingPutsTheBodyAtItsTopAndScrollsOnlyABodyTallerThanItsArea) {
    for (const auto& [height, scrolls] : {std::pair{1200, true}, {300, false}}) {
        const auto scroll = BuildView(height);
        Step();
        EXPECT_EQ(scroll->Vertical(), scrolls) << "a body " << height << " high";
        if (!scrolls) continue;

        // Position 0 is the bottom and 1 the top. Starting from the bottom makes the return to the
        // top visible.
        scroll->SetVerticalNormalizedPosition(0);
        Step();
        m_View->SetActive(false);
        m_View->SetActive(true);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 0.01f) << "it waits a frame for the layout";
        Step();
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 0.01f) << "shown again at its top";
    }
}

} // namespace
