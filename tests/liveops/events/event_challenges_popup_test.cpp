#include <gmock/gmock.h>

#include "core/services/director.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_challenges_popup.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/running_event.h"

// The harvest challenges' popup: the first day's schedule opens with the event, the second a day later. Whether a day
// that has not opened hides its challenges is the component row's choice.
namespace {

/// Whether the row hides the days that have not opened.
class EventChallengesPopupTest : public EngineTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        test::LoadAccountTables(
            {{"EventComponentChallengesData", std::string("ID,SetID,ShowUnlockedProgress,HideChallenges\n"
                                                          "EvCh_Harvest,EvChSet_Harvest,T,") +
                                                  (GetParam() ? "T" : "F")}});
        test::CreateAccount(test::Wearing());
        ASSERT_TRUE(test::StartStoreMenus());
        test::BuildObject(R"({ template: "MenuLoader", /Challenges: { template: "EventChallengesPopup" } })");
        Step();
        m_Challenges = test::HoldHarvestChallenges();
        ASSERT_TRUE(m_Challenges);
        ASSERT_TRUE(Director::Get<AccountEvents>()->TryGetEvent("Ev", m_Event));
    }

    Ref<EventChallengesPopup> Open() const {
        const auto popup = MenuManager::Instance()->OpenMenu<EventChallengesPopup>(New<test::WholeEventUI>(m_Event));
        StepFor(0.6f);
        return popup;
    }

    static bool Shown(const Ref<EventChallengesPopup>& popup, std::string_view path) {
        const auto object = popup->GetTransform()->Find(path);
        return object && object->GetSceneObject()->ActiveInHierarchy();
    }

    Ref<EventComponentChallengesController> m_Challenges;
    Ref<EventState> m_Event;
};

TEST_P(EventChallengesPopupTest, TheScheduleShownAtOpeningHidesItsChallengesOnlyWhileItIsAheadAndTheRowSaysSo) {
    const bool hides = GetParam();
    const struct {
        int32_t Offset;
        bool Reached;
    } cases[] = {{-3600, false}, {0, true}};
    for (const auto& [offset, reached] : cases) {
        SCOPED_TRACE(reached ? "the first day has opened" : "no day has opened");
        m_Challenges->_CheatSetTimeSinceActiveOffset(offset);
        const Ref<EventChallengesPopup> popup = Open();
        ASSERT_EQ(popup->MenuState(), GameMenu::State::Open);
        // With no day open the first one is shown, ahead like every other.
        const bool hidden = hides && !reached;
        EXPECT_EQ(Shown(popup, "SafeArea/Window/Body/Well/Hidden"), hidden);
        EXPECT_EQ(Shown(popup, "SafeArea/Window/Body/Well/List"), !hidden);

        // Closed, the popup hides its canvas and keeps its objects, and the next opening sets it up again.
        popup->CloseMenu();
        StepFor(0.6f);
        EXPECT_EQ(popup->MenuState(), GameMenu::State::Closed);
        EXPECT_TRUE(popup->GetSceneObject()->ActiveSelf());
        EXPECT_FALSE(popup->GetComponent<engine::Canvas>()->Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(, EventChallengesPopupTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Hidden" : "Shown"; });

} // namespace
