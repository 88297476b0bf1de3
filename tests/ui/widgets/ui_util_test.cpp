/*
 * Checks how durations and sizes become text, how a widget list is filled from data, and how a
 * screen blocker is queried. The tests share a fixture that puts one label on a canvas and loads
 * the localized texts. The timer and list tests write to that label and read it back, while the
 * other conversions are judged by the strings they return.
 */
#include "ui/util/ui_util.h"

#include "core/localization/loc_util.h"
#include "core/localization/timer_text.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/text.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"
#include "ui/util/core_ui_util.h"
#include "ui/util/ignore_input.h"

namespace {

using engine::Text;

class UiUtilTest : public EngineTest {
protected:
    // The members below are initialized before this body runs, so the label already exists when
    // the texts are loaded.
    UiUtilTest() { LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("BuiltinTexts")); }

    Ref<engine::RectTransform> m_Canvas = test::CreateCanvas();
    Ref<Text> m_Label = test::BuildObject("{ Text: {} }", m_Canvas)->GetComponent<Text>();
};

TEST_F(UiUtilTest, ATimerShowsItsTwoLargestUnits) {
    // A fraction is rounded up before the split into units, so 59.2 counts as 60 and shows "1m
    // 0s". Smaller units are cut off: 90061 is 1d 1h 1m 1s.
    const std::pair<float, const char*> cases[] = {{90061, "1d 1h"},  {86400, "1d 0h"}, {3600, "1h 0m"},
                                                   {3599, "59m 59s"}, {59.2f, "1m 0s"}, {59, "59s"},
                                                   {0, "0s"},         {-3, "-3s"}};
    TimerTextHelper helper(m_Label);
    for (const auto& [seconds, text] : cases) {
        helper.Update(seconds);
        EXPECT_EQ(m_Label->GetText(), text);
    }
    EXPECT_EQ(LocUtil::LocalizeTimerTextData({.Days = 2, .Minutes = 5}), "2d5m");
}

TEST_F(UiUtilTest, ATimerWritesOnlyWhenVisibleAndChanged) {
    TimerTextHelper helper(m_Label);
    m_Label->SetEnabled(false);
    helper.Update(7300);
    EXPECT_EQ(m_Label->GetText(), "");
    m_Label->SetEnabled(true);
    // The value skipped while the label was disabled must not count as shown, or this equal one
    // would leave the label empty.
    helper.Update(7300);
    EXPECT_EQ(m_Label->GetText(), "2h 1m");
    m_Label->SetText("untouched");
    // 7300 is 2h 1m 40s and 7299 is 2h 1m 39s, so the shown text is the same and nothing is
    // written.
    helper.Update(7299);
    EXPECT_EQ(m_Label->GetText(), "untouched");
    // A countdown rewritten in every frame, as the hub's event buttons have, allocates nothing.
    const AllocationCounter allocations;
    helper.Update(400);
    helper.Update(399);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(m_Label->GetText(), "6m 39s");
}

TEST_F(UiUtilTest, DurationsAndSizesChangeUnitAtTheirThresholds) {
    // Fractions go down here, -0.5 to -1, and a unit changes only above its threshold: 60 is still
    // "60s".
    const std::pair<float, const char*> durations[] = {{-0.5f, "-1s"},   {60, "60s"},       {60.5f, "1m 0s"},
                                                       {3600, "60m 0s"}, {86400, "24h 0m"}, {90061, "1d 1h"}};
    for (const auto& [seconds, text] : durations) EXPECT_EQ(Core::UIUtil::SecondsToString(seconds), text);
    EXPECT_EQ(Core::UIUtil::BytesToString(524287), "512KB");
    EXPECT_EQ(Core::UIUtil::BytesToString(524288), "0.5MB");
    EXPECT_EQ(Core::UIUtil::VertsToString(1500), "1.5k");
}

TEST_F(UiUtilTest, WidgetListsGrowOnlyWhenExpandableAndHideWhatIsLeft) {
    std::vector<Ref<Text>> widgets{m_Label};
    const auto show = [](int item, Text& widget) { widget.SetText(Concat(item)); };
    UIUtil::DisplayWithWidgetList(std::vector{1, 2}, show, widgets);
    EXPECT_EQ(widgets.size(), 1u);
    UIUtil::DisplayWithExpandableWidgetList(std::vector{1, 2, 3}, show, widgets);
    UIUtil::DisplayWithExpandableWidgetList(std::vector{4, 5}, show, widgets);
    // The label and two added widgets share the canvas.
    ASSERT_EQ(m_Canvas->ChildCount(), 3);
    EXPECT_EQ(widgets[1]->GetText(), "5");
    EXPECT_FALSE(widgets[2]->GetSceneObject()->ActiveSelf());
}

TEST_F(UiUtilTest, AnEnabledBlockerKeepsItsRectangleFromTheWorld) {
    const auto blocker = test::BuildObject("{ rect: { size: 200 }, InterceptInputBehaviour: {} }", m_Canvas);
    Step();
    EXPECT_TRUE(GameUtil::IgnoreInput({540, 960}));
    // The blocker spans x from 440 to 640.
    EXPECT_FALSE(GameUtil::IgnoreInput({100, 960}));
    blocker->SetActive(false);
    EXPECT_FALSE(GameUtil::IgnoreInput({540, 960}));
}

} // namespace
