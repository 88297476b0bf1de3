/*
 * Drives a BaseSequence of three steps by taps and checks which step is active after each press.
 */
#include "items/rewards/base_sequence.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"

namespace {

using BaseSequenceTest = EngineTest;

/// The names of the sequence's active steps.
std::string Shown(const BaseSequence& sequence) {
    // Inactive children are passed over, so an empty string means that the sequence has ended.
    std::string names;
    for (const auto& child : sequence.GetTransform()->Children()) {
        if (child->GetSceneObject()->ActiveSelf()) names += (names.empty() ? "" : " ") + child->Name();
    }
    return names;
}

TEST_F(BaseSequenceTest, ASequencePagesThroughOneStepAndIsForcedPastTheNext) {
    const auto canvas = test::CreateCanvas();
    const auto root = test::BuildObject(R"({ BaseSequence: { enabled: false, SequenceInfoList: [
            { obj: "Items", nextButton: "Items", operationType: "ItemCount", contentsCount: 2 },
            { obj: "Left", skiptoDisplay: true }, { obj: "Grid" } ] },
        /Items: { rect: {}, Image: {}, Button: {} }, /Left: {}, /Grid: {} })",
                                        canvas);
    Step();
    const auto sequence = root->GetComponent<BaseSequence>();
    const auto press = [&] {
        test::Tap(root->GetTransform()->Find("Items"));
        StepFor(0.6f);
    };
    int pagedOn = 0;
    (*sequence)[0].actionNext = [&] { ++pagedOn; };
    // The component is built disabled so that actionNext is in place before the sequence starts.
    sequence->SetEnabled(true);
    press();
    EXPECT_EQ(Shown(*sequence), "Items");
    // With a contentsCount of 2 the first press stays on Items and the second leaves it. Left is
    // marked skiptoDisplay, so Grid comes next.
    press();
    EXPECT_EQ(Shown(*sequence), "Grid");
    EXPECT_EQ(pagedOn, 2);
    (*sequence)[2].forceSkip = true;
    Step();
    EXPECT_EQ(Shown(*sequence), "");
}

} // namespace
