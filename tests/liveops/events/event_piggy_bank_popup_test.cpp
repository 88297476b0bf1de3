#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "liveops/events/components/event_component_piggy_bank.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_piggy_bank_popup.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/menu_test.h"
#include "support/running_event.h"

// The harvest event's piggy bank: its exchange takes at most 100 "Cur_EvCoins01", it counts as filled from half full,
// and its generator starts the event with 5 energy.
namespace {

class EventPiggyBankPopupTest : public EngineTest {
protected:
    Ref<EventPiggyBankPopup> Open(int32_t coins) {
        test::CreateAccount({{"Cur_EvCoins01", coins}});
        if (!m_Started) {
            EXPECT_TRUE(test::StartStoreMenus());
            test::BuildObject(R"({ template: "MenuLoader", /Bank: { template: "EventPiggyBankPopup" } })");
            Step();
            m_Started = true;
        }
        m_Event = test::MakeRunningEvent(
            "Cheat_Harvest", {{"EvGen_Energy", R"({"next_collect_ts":0,"added":{}})"}, {"EvPb_Harvest", ""}});
        const auto popup = MenuManager::Instance()->OpenMenu<EventPiggyBankPopup>(New<test::WholeEventUI>(m_Event));
        StepFor(0.6f);
        return popup;
    }
    static std::string TextAt(const Ref<EventPiggyBankPopup>& popup, std::string_view path) {
        const auto object = popup->GetTransform()->Find(path);
        return object ? object->GetComponent<engine::Text>()->GetText() : "missing";
    }

    Ref<EventState> m_Event;
    bool m_Started = false;
};

TEST_F(EventPiggyBankPopupTest, TheChestFillsUpToItsCapacity) {
    const struct {
        int32_t Coins;
        const char* Progress;
        const char* Count;
        bool Full;
    } cases[] = {{40, "40 / 100", "x40", false}, {150, "100 / 100", "x100", true}};
    for (const auto& [coins, progress, count, full] : cases) {
        SCOPED_TRACE(coins);
        const auto popup = Open(coins);
        EXPECT_EQ(popup->InvestedCurrency(), std::min(coins, 100));
        EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Bar/Label"), progress);
        EXPECT_EQ(TextAt(popup, "SafeArea/Window/Body/Chest/Count/Label"), count);
        EXPECT_EQ(popup->GetTransform()->Find("SafeArea/Window/Body/Chest/Full")->GetSceneObject()->ActiveSelf(), full);
        // Closing without buying is a rejection.
        EXPECT_EQ(popup->ActionDone(), "reject");
        popup->CloseMenu();
        StepFor(0.6f);
    }
}

TEST(EventPiggyBankChestTest, TheChestShowsHowFarTheFillHasGone) {
    const struct {
        int32_t Invested, Capacity, Level;
    } cases[] = {{400, 1000, 0}, {499, 1000, 0}, {500, 1000, 1}, {999, 1000, 1}, {1000, 1000, 2}, {0, 0, 2}};
    for (const auto& [invested, capacity, level] : cases)
        EXPECT_EQ(EventPiggyBankPopup::ChestLevel(invested, capacity, 0.5f), level) << invested << " of " << capacity;
}

} // namespace
