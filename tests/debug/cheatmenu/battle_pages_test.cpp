/*
 * Presses buttons on the cheat menu's battle pages, reads the drawn text and compares it with
 * AbilityManager and the debug options. Each test gets a fresh account and enters a game state
 * before it opens a page, because the state decides which pages are offered.
 */
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/options/quor_debug_options.h"
#include "support/cheat_menu_test.h"

namespace {

class BattlePages : public CheatMenuTest {
protected:
    void SetUp() override { test::CreateAccount(); }
};

TEST_F(BattlePages, AnAbilityIsAddedUpToItsUsesAndAnUnlimitedOneAlways) {
    EnterState(GameState::Battle);
    OpenPage("Abilities");
    // The label reads count/limit, where -1 means no limit, so the second grant counts as well.
    for (int grant = 0; grant < 2; ++grant) Press("Add"); // the first row: DamageBoostMinor, unlimited
    EXPECT_TRUE(Shows("DamageBoostMinor (2/-1)"));
    const Ref<AbilityManager> abilities = Director::Get<AbilityManager>();
    ASSERT_TRUE(abilities);
    EXPECT_EQ(abilities->GetAbilityCount("DamageBoostMinor"), 2);
    for (int grant = 0; grant < 2; ++grant) abilities->AddAbility(AbilityDB::Get("Swiftness"));
    // These grants bypass the page, so some time passes to let it draw the new count.
    StepFor(0.1f);
    EXPECT_TRUE(Shows("Swiftness (2/2)"));
}

TEST_F(BattlePages, OutsideABattleTheBattlePagesAreNotOfferedAndPromoteKeepsItsPresets) {
    EnterState(GameState::MainMenu);
    const Ref<CheatMenu> menu = OpenPage("Promote");
    // A page that is not offered is refused through the return value, while Promote opens outside
    // battle too.
    EXPECT_FALSE(menu->ShowPage("Stats"));
    OpenPage("Promote");
    EXPECT_TRUE(Shows("Not in combat"));
    Press("Presets");
    EXPECT_TRUE(Shows("Not Overridden"));
    Press("Promotion_EveryWave");
    std::string preset;
    EXPECT_TRUE(QuorDebugOptions::OverrideChapterPromotionsData.IsStringSet(preset));
    EXPECT_EQ(preset, "Promotion_EveryWave");
    Press("Clear");
    EXPECT_FALSE(QuorDebugOptions::OverrideChapterPromotionsData.IsSet());
}

} // namespace
