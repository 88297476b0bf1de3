/*
 * Checks the health bar of the battle HUD, a main fill with a second fill that trails it. The bar
 * is built from a small text layout with two scrollbars and driven through its percent setters and
 * its open and close calls, while the tests step the engine clock. The same object carries both
 * the fill arithmetic and the open or closed state, so each test builds its own bar.
 */
#include "run/ui/battle_hud_ui.h"
#include "engine/ui/controls/slider.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"

namespace {

constexpr const char* BAR = R"({ rect: {}, BattleHudBar: { Bar: "Bar", LaggyBar: "Laggy", RemapHealthPercent: [0.2, 1],
                                   LagCurve: "linear" },
                                /Laggy: { rect: {}, Scrollbar: {} }, /Bar: { rect: {}, Scrollbar: {} } })";

class BattleHudUITest : public EngineTest {
protected:
    Ref<BattleHudBar> Build(const char* source = BAR) {
        const auto root = test::BuildObject(source, m_Canvas);
        Step();
        return root->GetComponent<BattleHudBar>();
    }

    Ref<engine::RectTransform> m_Canvas = test::CreateCanvas();
};

TEST_F(BattleHudUITest, TheMainFillIsRemappedIntoTheShownRange) {
    struct Case {
        float value;
        Vector2 range;
        float shown;
    };
    // A value v is shown as low + v * (high - low), so 0.5 in 0.2 to 1 gives 0.2 + 0.5 * 0.8 =
    // 0.6. A tiny health is lifted to low + 0.03: 0.01 would give 0.208 and shows 0.23. Zero skips
    // both rules and stays 0, and 1.5 is cut to the high end.
    for (const Case& c : {Case{0.01f, {0.2f, 1}, 0.23f}, Case{0.5f, {0.2f, 1}, 0.6f}, Case{1, {0.2f, 1}, 1},
                          Case{1.5f, {0.2f, 1}, 1}, Case{0, {0.2f, 1}, 0}, Case{0.00001f, {0, 1}, 0.03f},
                          Case{0.02f, {0, 1}, 0.03f}, Case{0.000001f, {0, 1}, 0.000001f}}) {
        EXPECT_NEAR(BattleHudBar::Remap(c.value, c.range), c.shown, 1e-6f) << c.value;
    }
    const auto bar = Build();
    bar->SetPercents(0.5f);
    EXPECT_NEAR(bar->CurrentPercent(), 0.6f, 1e-6f);
    // The call without lag writes both fills as given, without the remap: 0.5 stays 0.5 where
    // SetPercents showed 0.6.
    bar->SetPercentsNoLag(0.5f);
    EXPECT_FLOAT_EQ(bar->CurrentPercent(), 0.5f);
    EXPECT_FLOAT_EQ(bar->CurrentLaggyPercent(), 0.5f);
}

TEST_F(BattleHudUITest, TheTrailingFillCatchesUpOverTheLagDuration) {
    const auto bar = Build();
    bar->SetActive(true);
    // With a low end of 0 the remap leaves 0.4 and 0.9 as they are, so the trailing fill can be
    // compared with the plain percents.
    bar->SetZeroFillAmount(0);
    bar->SetPercentsNoLag(1);
    bar->SetPercents(0.4f);
    EXPECT_FLOAT_EQ(bar->CurrentLaggyPercent(), 1);
    StepFor(0.5f);
    // The curve is linear over one second, so halfway from 1 to 0.4 the trailing fill is at 1 -
    // 0.5 * 0.6 = 0.7.
    EXPECT_NEAR(bar->CurrentLaggyPercent(), 0.7f, 0.02f);
    StepFor(0.6f);
    EXPECT_FLOAT_EQ(bar->CurrentLaggyPercent(), 0.4f);
    // Upward too.
    bar->SetPercents(0.9f);
    StepFor(1.1f);
    EXPECT_FLOAT_EQ(bar->CurrentLaggyPercent(), 0.9f);
}

TEST_F(BattleHudUITest, TheStateMachineRunsTheClosedEventOnlyOnARealClose) {
    const auto bar = Build();
    int closed = 0;
    bar->OnClosedEvent += [&closed] { ++closed; };
    EXPECT_TRUE(bar->IsClosed());
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());

    bar->SetActive(false);
    EXPECT_TRUE(bar->IsClosed());
    bar->Initialize();
    // Neither closing a bar that is closed already nor initializing it counts as a close.
    EXPECT_EQ(closed, 0);

    bar->SetActive(true);
    EXPECT_EQ(bar->GetState(), BattleHudUI::State::Open);
    EXPECT_TRUE(bar->GetSceneObject()->ActiveSelf());
    bar->SetActive(false);
    // Without a close animation the closing ends at once.
    EXPECT_TRUE(bar->IsClosed());
    EXPECT_EQ(closed, 1);

    bar->SetActive(true);
    bar->CloseInstant();
    bar->CloseInstant();
    // One more close makes two; the second CloseInstant finds the bar closed and raises nothing.
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(bar->GetSceneObject()->ActiveSelf());
}

} // namespace
