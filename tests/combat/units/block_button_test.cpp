/*
 * Drives a block button, built from an inline scene description, with injected touches and checks
 * the effect on the hero's held action. The hero carries the hold input and the intention, and a
 * list of actions gives the intention a block for the hold gesture. Each injected touch is
 * followed by steps, since the button and the hold input are read only after they have had frames
 * to react. One touch starts outside the button and one inside it.
 */
#include <gmock/gmock.h>

#include "combat/player/hold_input_behaviour.h"
#include "combat/stats/character_intention.h"
#include "combat/units/blocking/block_button.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "core/util/scene/screen_util.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

class BlockButtonTest : public test::CombatArenaTest {};

TEST_F(BlockButtonTest, APressInsideHoldsTheBlockUntilTheReleaseAnywhere) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero();
    const auto hold = hero->GetSceneObject()->AddComponent<HoldInputBehaviour>();
    const auto intention = hero->GetSceneObject()->AddComponent<PlayerCharacterIntention>();
    intention->OnInitializeUnit(*hero);
    hold->OnInitializeUnit(*hero);
    const Ref<SOCombatAction> block = New<SOCombatAction>();
    block->SetName("Block");
    // The list is indexed by the Gesture value, so its size must stay above both gestures filled
    // in below; the other slots stay null.
    std::vector<Ref<SOCombatAction>> actions(12);
    actions[static_cast<size_t>(Gesture::Button1Hold)] = block;
    actions[static_cast<size_t>(Gesture::Button1Release)] = New<SOCombatAction>();
    intention->SetActions(actions);
    const auto screen = test::BuildObject(R"({ rect: "fill", Canvas: {},
        /Block: { rect: { anchor: "bottom-right", size: 240, margin: 60 }, Image: {},
                  BlockButton: { ButtonImage: ".", ButtonBlockingColor: "#ff0000" } } })");
    const auto button = screen->GetTransform()->Find("Block")->GetSceneObject()->GetComponent<BlockButton>();
    Step(2);
    TakeWarnings();
    const Rect area = Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(button->GetTransform()));

    // 50 below the lowest corner on both axes is outside the area. This touch is lifted again so
    // that the next press starts afresh.
    engine::Input::InjectTouchDown(area.Min() - Vector2(50));
    Step(2);
    EXPECT_FALSE(button->IsBlocking());
    engine::Input::InjectTouchUp(area.Min() - Vector2(50));
    Step(2);

    engine::Input::InjectTouchDown(area.Center());
    Step(2);
    EXPECT_TRUE(button->IsBlocking());
    EXPECT_EQ(hold->GetHeldAction(), block);
    EXPECT_EQ(button->GetComponent<engine::Image>()->GetColor(), Color::Red);
    // The release is far from the button in its bottom-right corner, so the hold must end without
    // the touch being over it.
    engine::Input::InjectTouchUp(Vector2(5, 5));
    Step(2);
    EXPECT_FALSE(button->IsBlocking());
    EXPECT_EQ(hold->GetHeldAction(), nullptr);
    EXPECT_EQ(button->GetComponent<engine::Image>()->GetColor(), Color::White);
    TakeWarnings();
}

} // namespace
