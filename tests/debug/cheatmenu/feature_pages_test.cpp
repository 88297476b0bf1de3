/*
 * Drives the store, offers, talents, gear, mail and live-ops cheat pages as a player would and
 * checks what each one leaves on screen, in the account, in the preferences or in the debug
 * options. The fixture creates an account and enters the main menu before a test opens a page by
 * its title, then presses or types into controls found by their labels. The live-ops tests add a
 * scripted host that answers while the test goes on stepping frames, so the two sides share atomic
 * members.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "content/bundles/data_abm.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "debug/cheatmenu/pages/cheat_menu_liveops_pages.h"
#include "debug/cheatmenu/pages/cheat_menu_meta_pages.h"
#include "debug/cheatmenu/pages/cheat_menu_store_pages.h"
#include "engine/gui/gui.h"
#include "engine/storage/settings.h"
#include "liveops/mail/client_mail_provider.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_message.h"
#include "store/tables/store_item_data.h"
#include "support/cheat_menu_test.h"
#include "support/scripted_server.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class FeaturePages : public CheatMenuTest {
protected:
    void SetUp() override {
        // The talents start from three different points: Orvane01 is not held at all, Orvane02
        // stands at 12 and Orvane03 is already at 30. The pistol is the piece that the gear test
        // finds worn.
        test::CreateAccount({{"Wpn_Pistol_Default", 1}, {"Orvane02", 12}, {"Orvane03", 30}});
        EnterState(GameState::MainMenu);
    }

    static int32_t Held(std::string_view id) { return QuorAccount::Inventory()->GetKeyQuantity(id); }
};

TEST_F(FeaturePages, TheStoreSearchMatchesAnyTermOfTheIDInLowerCase) {
    // Leading, trailing and doubled spaces yield no empty terms, and upper case is folded before
    // matching.
    EXPECT_THAT(CheatMenuStore::SearchTerms("  GEMS  chest "), ElementsAre("gems", "chest"));
    // A term may match anywhere in the ID, and one matching term is enough. The results are not
    // grouped by term: "gems chest" lists the chests first. "KEY chest_" finds only
    // Shop_Chest_Key, since Shop_Chest has no underscore after "Chest", and lists it once although
    // both terms match it.
    const struct {
        const char* Search;
        std::vector<std::string> Found;
    } cases[] = {
        {"gems chest", {"Shop_Chest", "Shop_Chest_Key", "Shop_Gems_Small", "Shop_Gems_Large"}},
        {"KEY chest_", {"Shop_Chest_Key"}},
        {"nothing", {}},
    };
    const std::vector<Ref<StoreItemData>>& items = StoreItemDB::GetValues();
    for (const auto& [search, found] : cases) {
        std::vector<std::string> ids;
        for (const auto& item : CheatMenuStore::Matching(items, CheatMenuStore::SearchTerms(search)))
            ids.push_back(item->ID());
        EXPECT_THAT(ids, ElementsAreArray(found)) << search;
    }
    // No terms means no filter, so an empty search gives the whole table, unlike a term that
    // matches nothing.
    EXPECT_EQ(CheatMenuStore::Matching(items, {}).size(), items.size());

    OpenPage("Store");
    Type("Search For a Store Item by ID", "NOTHING");
    EXPECT_TRUE(Shows("Result: 0 Store Items found"));
}

// The cycle list is a short box of its own, so the chosen cycle and its offers are drawn in sight below it.
TEST_F(FeaturePages, TheOffersPageShowsTheChosenCycleAndItsOffersBelowTheList) {
    OpenPage("Offers");
    EXPECT_FALSE(Shows("selected cycle: Whisperpine pack"));
    Press("Whisperpine pack");
    EXPECT_TRUE(Shows("selected cycle: Whisperpine pack"));
    EXPECT_TRUE(Shows("stop requirement met: False"));
    EXPECT_TRUE(Shows("completed reps: 0/2"));
    // The tests load no texts, so the offer's name is its text key.
    EXPECT_TRUE(Shows("!!!Shop_Offer_Chapter2Pack_Desc!!! (Offer_Chapter2Pack) (not available)"));
    EXPECT_TRUE(Shows("Make Available"));
}

TEST_F(FeaturePages, TalentsGoToThirtyOrToZeroByOneTransaction) {
    // The delta is the target less what is held: 30 - 0 = 30, 30 - 12 = 18 and 30 - 30 = 0. A
    // talent already at the target keeps its entry with a zero.
    const Inventory toThirty = CheatMenuTalents::DeltaToLevel({"Orvane01", "Orvane02", "Orvane03"}, 30);
    EXPECT_THAT(toThirty, ElementsAre(std::pair{"Orvane01", 30}, std::pair{"Orvane02", 18}, std::pair{"Orvane03", 0}));

    OpenPage("Talents");
    EXPECT_FALSE(IsEnabled("Claim Reward"));
    // Going to 0 first means that "All 30" must raise Orvane03 again, which began at 30 and would
    // otherwise pass without any change.
    Press("All 0");
    EXPECT_EQ(Held("Orvane02"), 0);
    EXPECT_EQ(Held("Orvane03"), 0);
    Press("All 30");
    EXPECT_EQ(Held("Orvane01"), 30);
    EXPECT_EQ(Held("Orvane03"), 30);
    // Thirty is the top level, so there is nothing left to add by single steps.
    EXPECT_FALSE(IsEnabled("+"));
}

TEST_F(FeaturePages, UnequippingOnGearEquipIsStoredAndAnnounced) {
    std::vector<std::string> unequipped;
    const auto listener = [&](const Ref<GearInstance>& piece) { unequipped.push_back(piece->DataID()); };
    GearMessage::RegisterAction(GearMessage::Type::Unequip, listener);
    // Writing the pending state first makes the stored text a true baseline with the pistol worn.
    // Without it, the difference found below could come from creating the account and not from
    // unequipping.
    Director::Get<QuorAccount>()->WriteDirtySubstates();
    const std::string stored = PlayerPrefs::GetGlobalString("user-1.AccountGear");
    OpenPage("Gear Equip");
    EXPECT_TRUE(Shows("Wpn_Pistol_Default Lv1"));
    Press("X");
    EXPECT_THAT(unequipped, ElementsAre("Wpn_Pistol_Default"));
    EXPECT_THAT(QuorAccount::Gear()->GetAllEquipedGear(), IsEmpty());
    Director::Get<QuorAccount>()->WriteDirtySubstates();
    EXPECT_NE(PlayerPrefs::GetGlobalString("user-1.AccountGear"), stored);
    EXPECT_TRUE(Shows("Weapon"));
}

TEST_F(FeaturePages, AMailLastsAtLeastAMinuteAndTheFieldsEmptyAfterSending) {
    const Ref<Harnvik::Mail::ClientMailProvider> provider = Director::GetOrCreate<Harnvik::Mail::ClientMailProvider>();
    std::vector<std::pair<std::string, int64_t>> sent;
    // What counts is the lifetime the player would get, so the test records expiration less
    // activation and not the typed number.
    provider->Provided() += [&](const Harnvik::Mail::MailMessages& messages) {
        for (const auto& message : messages)
            sent.emplace_back(message->Title, message->ExpirationTimeStamp - message->ActiveTimeStamp);
    };
    OpenPage("Mail");
    Type("Duration (seconds)", "30");
    Type("Title", "Hello");
    Press("Send");
    Type("Duration (seconds)", "abc");
    Press("Send");
    // The typed 30 is raised to 60, and "abc", which is no number, ends at 60 as well. The second
    // title is empty because the first send cleared the field.
    EXPECT_THAT(sent, ElementsAre(std::pair{"Hello", 60}, std::pair{"", 60}));
    EXPECT_FALSE(Shows("Hello"));
}

/// The live-ops page against a data host whose answer waits until the test lets it go.
class LiveOpsPage : public FeaturePages {
protected:
    void SetUp() override {
        FeaturePages::SetUp();
        // Requests outside /data/ are answered at once, so only the version check hangs. The
        // status is read after the wait, when the test has released the reply.
        m_Host.SetHandler([this](const ScriptedServer::Request& request) {
            if (!request.Path.starts_with("/data/")) return ScriptedServer::Reply{.Body = EndpointDocument()};
            while (!m_Release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return ScriptedServer::Reply{.Status = m_Status};
        });
        // The endpoint document is the test's own; the manager's fetch finds nothing.
        engine::Settings::Set("endpoints", m_Host.Url("/endpoints/"));
        DataABM::Create();
        ASSERT_TRUE(EndpointManager::Instance()->TrySetData(EndpointDocument()));
    }

    // The data location points back to the scripted host, which is why the page's version check
    // arrives at the /data/ branch of the handler.
    std::string EndpointDocument() const {
        return Concat(R"({"dataBundleLocation":")", m_Host.Url("/data/v3/"), R"(","gameserver":"x"})");
    }

    ScriptedServer m_Host;
    std::atomic<bool> m_Release = false;
    std::atomic<int> m_Status = 200;
};

TEST_F(LiveOpsPage, AVersionIsCheckedWhileTheGameGoesOnAndTakenOnlyWhenItExists) {
    OpenPage("Live Ops");
    EXPECT_TRUE(Shows("Default Data Version: 3"));
    // The leading zeros check that the text is taken as a number: both the requested path and the
    // stored override hold 7.
    Type("Override Data Version", "007");
    // The game keeps drawing while the host thinks.
    StepFor(1.0f);
    // The reply is still held back after a second of frames, so the check can't be blocking the
    // frame loop.
    EXPECT_TRUE(Shows(CheatMenuLiveOpsPage::Checking));
    m_Release = true;
    ASSERT_TRUE(StepUntil([] { return Shows("Override"); }));
    std::vector<ScriptedServer::Request> checks = m_Host.Requests();
    // The host also logs requests for other paths, so only those under /data/ count as checks.
    std::erase_if(checks, [](const auto& request) { return !request.Path.starts_with("/data/"); });
    ASSERT_EQ(checks.size(), 1u);
    // HEAD asks whether the version exists without fetching its content.
    EXPECT_EQ(checks[0].Method, "HEAD");
    EXPECT_THAT(checks[0].Path, testing::StartsWith("/data/v7/"));
    Press("Override");
    int32_t version = 0;
    EXPECT_TRUE(QuorDebugOptions::ForceBuildBundleVersion.IsIntSet(version));
    EXPECT_EQ(version, 7);
    // Choosing a version sends the game back to the login state.
    EXPECT_TRUE(StepUntil([] { return GameStateManager::GetGameState() == GameState::Login; }, 1));
}

TEST_F(LiveOpsPage, AVersionThatTheHostLacksCannotBeChosen) {
    // Both values are set before the page opens, so the check is answered with 404 without being
    // held back.
    m_Status = 404;
    m_Release = true;
    OpenPage("Live Ops");
    Type("Override Data Version", "9");
    ASSERT_TRUE(StepUntil([] { return Shows("INVALID"); }));
    // The button stays pressable under its INVALID label, but pressing it only explains the
    // problem and leaves the option unset.
    Press("INVALID");
    EXPECT_TRUE(Shows("You must enter a valid version"));
    EXPECT_FALSE(QuorDebugOptions::ForceBuildBundleVersion.IsSet());
}

} // namespace
