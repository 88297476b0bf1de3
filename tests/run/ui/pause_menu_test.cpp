/*
 * Checks the pause menu of a run: it stops battle time and the run timer, lists what the player
 * carries, and offers music, resume and home. The fixture dresses an account, starts the content
 * and a battle timer, and the tests open the menu and tap its buttons by name. The list is
 * filtered by three switches that are reset at each opening. Home goes through a confirm menu, and
 * accepting it ends the run on the results menu.
 */
#include "run/ui/pause_menu.h"

#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "fx/audio/audio_mixer_manager.h"
#include "meta/outfits/outfit_perk_data.h"
#include "run/battle_message.h"
#include "run/battle_timer.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/pause_perk_widget.h"
#include "run/ui/player_abilities_widget.h"
#include "run/ui/upgrade_widget.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "support/ui.h"
#include "ui/buttons/uber_button.h"
#include "ui/popups/generic_confirm_menu.h"

namespace {

class PauseMenuTest : public MenuTest {
protected:
    // What the account holds besides the worn outfit. It is read in SetUp and not in a
    // constructor, so the override of a derived fixture takes effect.
    virtual Inventory Held() const { return {}; }
    void SetUp() override {
        test::CreateAccount(test::Wearing(Held()));
        test::StartContent();
        MenuTest::SetUp();
        // The music switch works on the mixer instance, which the test of that switch also reads.
        test::InstantiateStarter("AudioManager");
        AddMenus(R"(/Pause: { template: "PauseMenu" }, /Complete: { template: "BattleCompleteMenu" })");
        // The timer has to run before the pause opens, or there would be nothing for the pause to
        // hold.
        m_Timer.Start();
    }
    void Open() {
        m_Pause = Menus()->OpenMenu<PauseMenu>();
        Settle();
    }

    BattleTimer m_Timer;
    Ref<PauseMenu> m_Pause;
};

TEST_F(PauseMenuTest, ThePauseHoldsTheBattleAndTheTimerAndResumeLetsThemGo) {
    Open();
    ASSERT_TRUE(m_Pause && m_Pause->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(m_Timer.IsPaused());
    const double counted = m_Timer.ElapsedSeconds;
    // A second of engine steps passes with the pause open, which a running timer would have
    // counted.
    StepFor(1);
    EXPECT_EQ(m_Timer.ElapsedSeconds, counted) << "the run timer reads the same before and after the pause";
    Screenshot("pause");
    TapAndSettle(m_Pause, "Resume");
    EXPECT_FALSE(m_Pause->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(m_Timer.IsPaused());
}

TEST_F(PauseMenuTest, ThePauseButtonOpensThePauseWithinAFrame) {
    AddMenus(R"(/Hud: { template: "BattleHUDMenu" })");
    const auto hud = Menus()->OpenMenu<BattleHUDMenu>();
    Settle();
    // Fetches the menu without opening it, so that the loop below can watch for the frame in which
    // it opens.
    m_Pause = Menu<PauseMenu>();
    const double before = m_Timer.ElapsedSeconds;
    hud->OnPauseButtonClicked();
    int frames = 0;
    // The limit of ten frames ends the loop if the menu stays closed. The real demand is the check
    // after it: one frame at most.
    while (!m_Pause->IsOpen() && frames < 10) {
        Step();
        ++frames;
    }
    RecordProperty("FramesFromTriggerToOpen", frames);
    EXPECT_LE(frames, 1);
    // Checked right after the opening frame and without settling, so time must be held at once and
    // not when the opening animation ends.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    StepFor(2);
    EXPECT_EQ(m_Timer.ElapsedSeconds, before);
}

TEST_F(PauseMenuTest, TheMusicSwitchShowsAMuteAndOnePressUndoesIt) {
    // Muted before the menu opens, so the switch has to read the mixer's state on opening. Active
    // means that music is heard; a switch that started as on would need two presses to bring it
    // back.
    AudioMixerManager::Instance()->MuteMusic(true);
    Open();
    const auto music = FindShown(m_Pause, "Music")->GetComponentInChildren<UberButton>();
    EXPECT_FALSE(music->IsActive());
    m_Pause->ToggleMusic();
    Settle();
    EXPECT_TRUE(music->IsActive());
    EXPECT_FALSE(AudioMixerManager::Instance()->IsMusicMuted());
}

TEST_F(PauseMenuTest, TheListShowsOneCardForAStackedAbilityWithItsCountAndTheGroupSwitchHidesThem) {
    test::EnterParkedState(GameState::Battle);
    const auto abilities = Director::GetOrCreate<AbilityManager>();
    // Any ability will do here, as the test is about two copies of the same one.
    const Ref<AbilityData> ability = AbilityDB::GetValues().front();
    abilities->AddAbility(ability);
    abilities->AddAbility(ability);
    Open();
    const auto cards = m_Pause->Abilities()->GetComponentsInChildren<UpgradeWidget>();
    ASSERT_EQ(cards.size(), 1u) << "two copies are one card, not two cards that each say two";
    EXPECT_EQ(FindShown(cards.front()->GetTransform(), "Count")->GetComponent<engine::Text>()->GetText(), "2");
    // The label for an empty list must stay away while a card is there.
    EXPECT_FALSE(FindShown(m_Pause, "Nothing"));
    Screenshot("pause-abilities");
    TapAndSettle(m_Pause, "Abilities");
    EXPECT_EQ(m_Pause->Abilities()->GetComponentsInChildren<UpgradeWidget>().size(), 0u);
}

/// The first outfit, worn, holds the first of its two perks.
class PauseMenuPerksTest : public PauseMenuTest {
protected:
    Inventory Held() const override { return {{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Perk_Def_1", 1}}; }
};

TEST_F(PauseMenuPerksTest, AnUnlockedPerkHasACardOfItsGroupAndAPerkNotHeldHasNone) {
    Open();
    const auto cards = m_Pause->Abilities()->GetComponentsInChildren<PausePerkWidget>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards.front()->Data()->ID(), "Perk_Def_1");
    EXPECT_FALSE(FindShown(m_Pause, "Nothing")) << "a perk is something carried";
    Screenshot("pause-perks");
    TapAndSettle(m_Pause, "Perks");
    // The switch hides the group and the perk is still carried, so the list is empty for another
    // reason than having nothing. The two labels keep these cases apart.
    EXPECT_FALSE(m_Pause->Abilities()->PerksShown());
    EXPECT_TRUE(m_Pause->Abilities()->GetComponentsInChildren<PausePerkWidget>().empty());
    EXPECT_TRUE(FindShown(m_Pause, "AllHidden")) << "the list says that the filters hide what she carries";
    EXPECT_FALSE(FindShown(m_Pause, "Nothing"));
    Screenshot("pause-all-hidden");
    TapAndSettle(m_Pause, "Perks");
    EXPECT_FALSE(FindShown(m_Pause, "AllHidden"));
}

/// Each switch is a filter: it shows its tick exactly while its group is shown, whatever mix is on, and every pause
/// opens with all of them on, also after a switch was turned off while its animation ran.
TEST_F(PauseMenuTest, EachFilterShowsWhetherItIsOn) {
    Open();
    // Writes the three ticks as digits in the order abilities, consumables, perks, so "101" means
    // that consumables are off.
    const auto ticks = [this] {
        std::string shown;
        for (const char* name : {"Abilities", "Consumables", "Perks"})
            shown += FindShown(FindShown(m_Pause, name)->GetTransform(), "On") ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(ticks(), "111");
    TapAndSettle(m_Pause, "Consumables");
    EXPECT_EQ(ticks(), "101");
    // From 101, abilities off gives 001 and consumables on gives 011. A mix with the first switch
    // off shows that each tick follows its own group.
    TapAndSettle(m_Pause, "Abilities");
    TapAndSettle(m_Pause, "Consumables");
    EXPECT_EQ(ticks(), "011");
    // Tapped without settling, so the switch is still animating when the menu closes. The next
    // opening must show all three ticks in spite of that.
    test::Tap(FindShown(m_Pause, "Perks"));
    TapAndSettle(m_Pause, "Resume");
    Open();
    EXPECT_EQ(ticks(), "111");
}

TEST_F(PauseMenuTest, AGroupHiddenComesBackAtTheNextPause) {
    Open();
    // The test above looks at the ticks on the buttons; this one looks at the groups that the list
    // itself shows.
    TapAndSettle(m_Pause, "Consumables");
    EXPECT_FALSE(m_Pause->Abilities()->ConsumablesShown());
    EXPECT_TRUE(m_Pause->Abilities()->AbilitiesShown());
    TapAndSettle(m_Pause, "Resume");
    Open();
    EXPECT_TRUE(m_Pause->Abilities()->ConsumablesShown());
}

TEST_F(PauseMenuTest, HomeAsksFirstAndEndsTheRunAsQuitOnItsResults) {
    // The counter spans both rounds. It must end at 1, so declining may not send the message and
    // accepting may send it just once.
    int quits = 0;
    BattleMessage::RegisterAction(BattleMessage::Type::Quit, [&](const NullMessageData&) { ++quits; });
    Open();
    // Declined: the question and the pause close, and the battle goes on.
    TapAndSettle(m_Pause, "Home");
    ASSERT_TRUE(Menus()->IsMenuOpen<GenericConfirmMenu>());
    Menu<GenericConfirmMenu>()->OnRejectButtonClicked();
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<GenericConfirmMenu>());
    EXPECT_FALSE(m_Pause->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    Open();
    TapAndSettle(m_Pause, "Home");
    Screenshot("pause-home");
    Menu<GenericConfirmMenu>()->OnAcceptButtonClicked();
    Settle();
    EXPECT_EQ(quits, 1);
    const auto complete = Menu<BattleCompleteMenu>();
    ASSERT_TRUE(complete->IsOpen());
    EXPECT_EQ(complete->CurrentSubMenu(), SubMenuType::BattleComplete);
    // The pause gives way to the results, and time and timer must stay held across the change; a
    // resume in between would let the finished battle run on.
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(m_Timer.IsPaused());
}

} // namespace
