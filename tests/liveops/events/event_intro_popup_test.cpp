#include <gmock/gmock.h>

#include "account/prefs/account_prefs.h"
#include "core/time/chrono.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_intro_popup.h"
#include "network/commands/event_commands.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"

// The harvest event's exchanges intro, opened as the menu queue opens it.
namespace {

Ref<EventState> HarvestEvent(int32_t startedSecondsAgo, int32_t mainSeconds) {
    EventStateServer record;
    record.event_id = "Cheat_Harvest";
    record.vis_data_id = "EvVis_Harvest";
    const auto now = static_cast<int32_t>(Chrono::UtcNowTimestamp());
    record.pre_ts = now - startedSecondsAgo - 60;
    record.start_ts = now - startedSecondsAgo;
    record.end_ts = record.start_ts + mainSeconds;
    record.post_ts = record.end_ts + 600;
    record.state = now < record.end_ts ? "main phase" : "post phase";
    const auto shop = New<EventComponentStateServer>();
    shop->component_id = "EvEx_Harvest";
    shop->state_json = engine::Json::Object();
    record.components.emplace("EvEx_Harvest", shop);
    return EventState::TryCreate(record);
}

class EventIntroPopupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(test::StartStoreMenus());
        test::BuildObject(R"({ template: "MenuLoader", /Intro: { template: "EventIntroExchangesPopup" } })");
        Step();
        test::CreateAccount();
    }
};

TEST_F(EventIntroPopupTest, AQueuedIntroWhoseEventHasLeftMainClosesUnseen) {
    for (const auto& [mainSeconds, opens] : {std::pair{3600, true}, std::pair{30, false}}) {
        SCOPED_TRACE(mainSeconds);
        const Ref<EventState> event = HarvestEvent(60, mainSeconds);
        const auto intro = MenuManager::Instance()->OpenMenu<EventIntroExchangesPopup>(New<EventPopupData>(event));
        StepFor(0.6f);
        EXPECT_EQ(intro->MenuState() == GameMenu::State::Open, opens);
        EXPECT_EQ(AccountPrefs::GetBool(EventIntroPopup::SeenKey("Cheat_Harvest")), opens);
        if (opens) intro->CloseMenu();
        StepFor(0.6f);
        AccountPrefs::SetBool(EventIntroPopup::SeenKey("Cheat_Harvest"), false);
    }
}

} // namespace
