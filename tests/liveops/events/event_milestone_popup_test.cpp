/*
 * Opens the milestone screens of a running event as scene objects and checks what a player sees
 * and presses there: the popup, the list entry and the shop's daily shelf. A test builds an
 * account and an event through the fixture's Start, hands the event to a menu or widget, lets time
 * pass in steps and reads texts, rectangles and active flags by scene path. Changes of phase
 * arrive as routed event messages while the popup is open.
 */
#include <gmock/gmock.h>

#include "core/util/scene/screen_util.h"
#include "engine/base/exception.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/components/event_small_components.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_exchanges_popup.h"
#include "liveops/events/ui/event_list_menu.h"
#include "liveops/events/ui/event_milestone_popup.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/running_event.h"
#include "support/ui.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

// The harvest event's milestone MsHv: its ladder asks for 10, 25 and 50 "EvPts_Harvest", and its points are named
// "Harvest Points", their ladder "Harvest rewards". Its zone control EvZone_HvFields plays the harvest fields, whose
// run costs one "Cur_EvEnergy01".
namespace {

// GoogleTest builds a fresh fixture per test, so m_Started matters to the tests that call Start
// once per case: the menus are built on the first call, account and event on each.
class EventMilestoneMenusTest : public EngineTest {
protected:
    /// An account with these points and claimed rungs, and the harvest event with these components.
    Ref<EventState> Start(int32_t points, int32_t claimed,
                          const std::vector<std::string>& components = {"MsHv", "EvZone_HvFields"},
                          int32_t energy = 0) {
        // Claimed is a count from the bottom of the ladder: 1 marks the 10-point rung as taken, 2
        // the 25-point rung as well.
        test::CreateAccount(test::Wearing(
            {{"EvPts_Harvest", points}, {"EventMilestoneDspUsed_EvMsR_Harvest", claimed}, {"Cur_EvEnergy01", energy}}));
        if (!m_Started) {
            EXPECT_TRUE(test::StartStoreMenus());
            test::BuildObject(R"({ template: "MenuLoader",
                /Milestone: { template: "EventMilestonePopup" },
                /Exchanges: { template: "EventExchangesPopup" },
                /List: { template: "EventListMenu" } })");
            Step();
            m_Started = true;
        }
        std::vector<std::pair<std::string, std::string>> states;
        // The saved state handed over depends on the component: the generator gets a JSON object
        // with its fields, the UI, milestone and zone components an empty string, and others, such
        // as EvCh_Harvest or EvEx_Harvest, an empty object. A new id falls into that last branch
        // unless it is added here.
        for (const std::string& id : components)
            states.emplace_back(id, id == "EvGen_Energy" ? R"({"next_collect_ts":0,"added":{}})"
                                    : id.starts_with("EvUI") || id == "MsHv" || id.starts_with("EvZone") ? ""
                                                                                                         : "{}");
        return test::MakeRunningEvent("Cheat_Harvest", states);
    }
    Ref<EventMilestonePopup> OpenPopup(const Ref<EventState>& event) {
        // The 1.2 seconds let the opening play and the points count up, so that callers read the
        // final number and not one on its way there.
        const auto popup = MenuManager::Instance()->OpenMenu<EventMilestonePopup>(New<test::WholeEventUI>(event));
        StepFor(1.2f);
        return popup;
    }
    static std::string TextAt(const Ref<engine::Component>& root, std::string_view path) {
        // A path that is not found yields "missing", so a renamed object shows up as a text
        // mismatch and not as a null access.
        const auto object = root->GetTransform()->Find(path);
        return object ? object->GetComponent<engine::Text>()->GetText() : "missing";
    }
    static Rect RectAt(const Ref<engine::Component>& root, std::string_view path) {
        // The rectangle is in screen space, so that objects under different parents can be
        // compared. A path that is not found gives a default Rect.
        const auto object = root->GetTransform()->Find(path);
        return object ? Core::Util::ScreenRectForUIRect(Cast<engine::RectTransform>(object)) : Rect();
    }
    static bool ShownAt(const Ref<engine::Component>& root, std::string_view path) {
        // An object under an inactive parent reads as hidden even if its own flag is on, and so
        // does a path that is not found.
        const auto object = root->GetTransform()->Find(path);
        return object && object->GetSceneObject()->ActiveInHierarchy();
    }

    bool m_Started = false;
};

TEST_F(EventMilestoneMenusTest, ThePopupCountsThePointsUpAndShowsTheLadderUntilPost) {
    const Ref<EventState> event = Start(30, 0);
    // Warnings logged while the menus and the event were built are dropped here, so the check
    // below judges the opening alone.
    TakeWarnings();
    const auto popup = OpenPopup(event);
    // The final reward's glow plays on the shown reward, not on its hidden, never set up template.
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("uninitialized controller"))));
    EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Points/Value"), "30");
    EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Points/Label"), "Harvest rewards");
    const auto track = popup->GetComponentInChildren<MilestoneRewardsWidget>();
    ASSERT_TRUE(track);
    // Compared by pointer: the strip has to work on the popup's own controller, not on a second
    // one with equal data.
    EXPECT_EQ(track->Controller().Get(), popup->MilestoneController().Get());
    EXPECT_TRUE(ShownAt(popup, "SafeArea/Window/Body/Description"));
    EXPECT_FALSE(RectAt(popup, "SafeArea/Window/Body/Description")
                     .Overlaps(RectAt(popup, "SafeArea/Window/Body/Banner/Picture")))
        << "the story reads clear of the event's picture";
    // The event's reaching Post hides its story while the popup is open.
    EventMessage::Route(EventMessage::Type::OnPostPhase, event);
    EXPECT_FALSE(ShownAt(popup, "SafeArea/Window/Body/Description"));
    test::Tap(popup->GetTransform()->Find("SafeArea/Window/Close")->GetSceneObject());
    StepFor(1.0f);
    EXPECT_EQ(popup->MenuState(), GameMenu::State::Closed);
    EXPECT_FALSE(ShownAt(popup, "SafeArea/Window")) << "a closed popup hides its window, not only its canvas";
}

TEST_F(EventMilestoneMenusTest, TheFinalRewardStandsOnTheTrackLikeTheOthersWithTheCollectButtonClearOfIt) {
    const auto popup = OpenPopup(Start(30, 0));
    const auto track = popup->GetComponentInChildren<MilestoneRewardsWidget>();
    ASSERT_TRUE(track);
    // This list includes the final reward as its last entry, so front and back are the 10-point
    // and the 50-point reward.
    const std::vector<Ref<MilestoneListItem>>& items = track->MilestoneRewardItems();
    ASSERT_EQ(items.size(), 3u);
    const Rect first = RectAt(items.front(), "Card");
    const Rect final = RectAt(items.back(), "Card");
    // The final reward's glow swells it a little, so its card is not quite still.
    EXPECT_NEAR(final.y, first.y, 0.05f * final.height) << "the final reward's card stands on the line of the others";
    const Rect collect = RectAt(track, "Collect");
    EXPECT_FALSE(collect.Overlaps(final));
    EXPECT_FALSE(collect.Overlaps(RectAt(items.back(), "Final")));
}

TEST_F(EventMilestoneMenusTest, ThePlayButtonIsPricedAtTheChapterAndHiddenInPost) {
    // Three energy covers the run's cost of one, so Play is affordable, and the quantity of 1 read
    // below is the price and not the amount held.
    const Ref<EventState> event = Start(0, 0, {"MsHv", "EvZone_HvFields"}, 3);
    const auto popup = OpenPopup(event);
    ASSERT_TRUE(popup->ChapterController());
    EXPECT_EQ(popup->ChapterController()->ChapterComponentData()->ChapterID(), "HarvestFields");
    EXPECT_TRUE(ShownAt(popup, "SafeArea/Window/Buttons/Play"));
    EXPECT_EQ(TextAt(popup, "SafeArea/Window/Buttons/Play/Label"), "PLAY");
    EXPECT_EQ(TextAt(popup, "SafeArea/Window/Buttons/Play/Cost/Quantity"), "1");
    EventMessage::Route(EventMessage::Type::OnPostPhase, event);
    EXPECT_FALSE(ShownAt(popup, "SafeArea/Window/Buttons/Play"));
}

TEST_F(EventMilestoneMenusTest, PlayStartsTheEventsRunInItsChapter) {
    const auto popup = OpenPopup(Start(0, 0, {"MsHv", "EvZone_HvFields"}, 3));
    test::Tap(popup->GetTransform()->Find("SafeArea/Window/Buttons/Play")->GetSceneObject());
    StepFor(0.5f);
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    ASSERT_TRUE(battle->ContextIsValid());
    EXPECT_EQ(battle->Context()->GetBattleType(), BattleContext::BattleType::Event);
    EXPECT_EQ(battle->Context()->GetEventID(), "Cheat_Harvest");
    EXPECT_EQ(battle->Context()->Chapter(), "HarvestFields");
}

TEST_F(EventMilestoneMenusTest, WithoutEnergyPlayStartsNoRunAndAsksTheSubStoreForTheEnergy) {
    const auto popup = OpenPopup(Start(0, 0, {"MsHv", "EvZone_HvFields"}, 0));
    // The store feature is forced open so that a lock on it cannot be what stops the press. The
    // infos logged so far are then dropped, which leaves the log to what the tap causes.
    FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::StoreName, FeatureManager::FeatureStatus::Unlocked);
    TakeInfos();
    test::Tap(popup->GetTransform()->Find("SafeArea/Window/Buttons/Play")->GetSceneObject());
    StepFor(0.5f);
    EXPECT_FALSE(Director::Get<AccountBattle>()->ContextIsValid());
    // The starter store sells event energy, so the sub-store finds its pack and stops only at this offline fixture's
    // missing connection (the scenario event-energy-store buys it); it used to have nothing to show.
    const std::vector<std::string> infos = TakeInfos();
    EXPECT_THAT(infos, testing::Contains(testing::HasSubstr("did not open: Internet connection is not reachable")));
    // The substring has to match the logged text letter for letter, odd spelling included, because
    // a negated check also passes on a text that is never logged.
    EXPECT_THAT(infos, testing::Not(testing::Contains(testing::HasSubstr("display for curreency"))));
}

TEST_F(EventMilestoneMenusTest, AnEventWithoutAChapterCannotOpenThePopup) {
    // Without a zone component the event has no chapter, and opening throws instead of showing a
    // popup without its Play button. Code that opens this menu has to make sure of the chapter
    // first.
    const Ref<EventState> event = Start(0, 0, {"MsHv"});
    EXPECT_THROW(MenuManager::Instance()->OpenMenu<EventMilestonePopup>(New<test::WholeEventUI>(event)),
                 engine::NullReferenceException);
}

TEST_F(EventMilestoneMenusTest, ThePointsButtonOpensTheirTooltipOnceAtATime) {
    const auto popup = OpenPopup(Start(30, 0));
    popup->OnEventPointPersonalBestButton();
    Step();
    ASSERT_TRUE(MenuManager::Instance()->IsMenuOpen<TooltipOverlayMenu>());
    // The data of the first press is held for the comparison below: a second press has to leave
    // the same object in place, not an equal new one.
    const Ref<ITooltipData> first = popup->EventPointTooltipData();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->LocalizedTitle(), "Harvest Points");
    // A press while a tooltip is open changes nothing; the tooltip data is kept.
    popup->OnEventPointPersonalBestButton();
    EXPECT_EQ(popup->EventPointTooltipData().Get(), first.Get());
}

TEST_F(EventMilestoneMenusTest, ARewardShowsItsTooltipOnlyWhileNothingCanBeClaimed) {
    // The second rung asks for 25 points.
    const struct {
        int32_t Points, Claimed;
        bool TooltipOpens;
    } cases[] = {{30, 0, false}, {30, 1, false}, {20, 1, true}};
    // With 30 points and no claims the rungs at 10 and 25 are both open, and with one claim 25
    // still is, so a press on the second rung shows no tooltip. With 20 points and one claim, 10
    // is taken and 25 is out of reach: nothing can be claimed and the tooltip opens.
    for (const auto& [points, claimed, opens] : cases) {
        SCOPED_TRACE(testing::Message() << points << " points, " << claimed << " claimed");
        const auto popup = OpenPopup(Start(points, claimed));
        std::vector<Ref<EventMilestoneListItem>> items = popup->GetComponentsInChildren<EventMilestoneListItem>();
        ASSERT_EQ(items.size(), 2u); // the last rung is the strip's pinned final reward
        const Ref<EventMilestoneListItem>& second = items[1];
        EXPECT_TRUE(second->EventData());
        // Hidden first, so that IsTooltipOpen reports what the next call did and not a bubble that
        // was already there.
        second->HideAllTooltips();
        second->ShowToolTipPopup();
        EXPECT_EQ(second->IsTooltipOpen(), opens);
        if (opens) EXPECT_EQ(TextAt(second, "Bubble/Info/Title"), "Reach 25 points");
        popup->CloseMenu();
        StepFor(0.6f);
    }
}

TEST_F(EventMilestoneMenusTest, TheListWidgetShowsTheScoreAndTintsAClaimableFinalReward) {
    const struct {
        int32_t Points;
        bool Claimable;
    } cases[] = {{30, false}, {60, true}};
    for (const auto& [points, claimable] : cases) {
        SCOPED_TRACE(points);
        const Ref<EventState> event = Start(points, 0, {"MsHv", "EvUI_HvMile"});
        Ref<EventListMenu> list;
        ASSERT_TRUE(MenuManager::Instance()->TryGetMenu(list));
        const auto source = list->GetComponentInChildren<EventListMilestoneWidget>(true);
        ASSERT_TRUE(source);
        // The widget inside the list serves as a template. Its copy goes under the same parent, is
        // switched on and then bound to this case's event, so that no case reuses a widget bound
        // to another event.
        const auto widget = Instantiate(source, source->GetTransform()->Parent());
        widget->GetSceneObject()->SetActive(true);
        widget->Initialize(event->GetController<EventComponentUIController>());
        Step();
        ASSERT_TRUE(widget->MilestoneController());
        EXPECT_EQ(TextAt(widget, "Score/Value"), std::to_string(points));
        EXPECT_EQ(TextAt(widget, "Final/Points/Value"), "50");
        EXPECT_TRUE(ShownAt(widget, "Score"));
        EXPECT_TRUE(ShownAt(widget, "Final"));
        const Color background = widget->GetTransform()->Find("Final")->GetComponent<engine::Image>()->GetColor();
        // Comparing two booleans checks both directions: 60 points reach the final 50 and need the
        // green background, 30 points do not and must not have it.
        EXPECT_EQ(background == EventListMilestoneWidget::m_GreenBackgroundColor, claimable);
    }
}

TEST_F(EventMilestoneMenusTest, TheListWidgetsAcceptEventsWithTheirComponents) {
    // CanShow is asked about the event alone, so widgets without a scene object are enough and the
    // same two serve all cases. An event with both a milestone and challenges is accepted by both.
    const Ref<EventListMilestoneWidget> milestone = New<EventListMilestoneWidget>();
    const Ref<EventListChallengesWidget> challenges = New<EventListChallengesWidget>();
    const struct {
        std::vector<std::string> Components;
        bool Milestone, Challenges;
    } cases[] = {
        {{"EvGen_Energy"}, false, false},
        {{"MsHv"}, true, false},
        {{"MsHv", "EvCh_Harvest"}, true, true},
    };
    for (const auto& [components, withMilestone, withChallenges] : cases) {
        SCOPED_TRACE(testing::PrintToString(components));
        const Ref<EventState> event = Start(0, 0, components);
        EXPECT_EQ(milestone->CanShow(event), withMilestone);
        EXPECT_EQ(challenges->CanShow(event), withChallenges);
    }
}

TEST_F(EventMilestoneMenusTest, TheShopsDailyShelfCarriesTheTrackOnlyForAnEventWithAMilestone) {
    for (const bool withMilestone : {true, false}) {
        SCOPED_TRACE(withMilestone);
        std::vector<std::string> components{"EvEx_Harvest"};
        if (withMilestone) components.push_back("MsHv");
        const Ref<EventState> event = Start(30, 0, components);
        const auto popup = MenuManager::Instance()->OpenMenu<EventExchangesPopup>(New<test::WholeEventUI>(event));
        StepFor(1.2f);
        const auto daily = popup->GetComponentInChildren<EventExchangeDailyContainerWidget>(true);
        ASSERT_TRUE(daily);
        // Without MsHv the shelf has no milestone controller and hides its Milestones object. With
        // it, the strip inside has to share the shelf's controller, which is compared by pointer
        // below.
        EXPECT_EQ(daily->MilestonesController() != nullptr, withMilestone);
        EXPECT_EQ(ShownAt(popup, "SafeArea/Window/Body/Shelves/Daily/Milestones"), withMilestone);
        if (withMilestone) {
            const auto track = daily->GetComponentInChildren<MilestoneRewardsWidget>();
            ASSERT_TRUE(track);
            EXPECT_EQ(track->Controller().Get(), daily->MilestonesController().Get());
        }
        popup->CloseMenu();
        StepFor(0.6f);
    }
}

} // namespace
