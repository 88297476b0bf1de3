/*
 * Checks that rim colours are held per owner and blend over time, by stepping the clock and
 * reading the mixed red and blue.
 */
#include "fx/colors/rim_color.h"

#include "engine/base/math.h"
#include "support/content.h"
#include "support/engine_test.h"

using RimColorTest = EngineTest;

TEST_F(RimColorTest, TheHighestRequestShowsUntilItsLastOwnerStops) {
    const auto red = Cast<SORimColorStacking>(
        test::BuildAsset(R"({ SORimColorStacking: { StackPriority: 2, RimColor: { OuterColor: "#f00" } } })"));
    const auto blue = Cast<SORimColorStacking>(
        test::BuildAsset(R"({ SORimColorStacking: { RimColor: { OuterColor: "#00f" } } })", "Blue"));
    const Ref<Object> first = New<SORimColor>(), second = New<SORimColor>(), third = New<SORimColor>();
    RimMixerStack stack;
    const auto after = [&](float seconds) {
        Step(1, seconds);
        RimMixColor sum;
        stack.Update(sum);
        return Vector2(sum.m_OuterColor.r, sum.m_OuterColor.b);
    };

    stack.StartStatusHighlight(first, red);
    stack.StartStatusHighlight(second, red);
    stack.StartStatusHighlight(third, blue);
    stack.StopStatusHighlight(first);
    // Red still has its second owner, so it stays on top. Half strength after 0.125 seconds means
    // a full blend takes 0.25.
    EXPECT_EQ(after(0.125f), Vector2(0.5f, 0));
    stack.StopStatusHighlight(second);
    // A quarter of the blend time moves each colour by 0.25: red falls from 0.5 while blue rises
    // from 0.
    EXPECT_EQ(after(0.0625f), Vector2(0.25f, 0.25f));
    EXPECT_EQ(after(0.25f), Vector2(0, 1));
}
