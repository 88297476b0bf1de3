/*
 * Tests when personal offers appear as carousel cards, how their time runs out and what is stored
 * about them. The fixture loads small tables, sets the clock to a fixed start and logs in with
 * store records; the tests then move the clock and ask for the cards of a given source. Asking is
 * not a neutral act: building a set stamps the offers in it as shown, and their countdowns run
 * from that stamp. The order of the queries in a test therefore matters. The cycle tests go to the
 * cyclic provider directly, where they can also read its state.
 */
#include "store/offers/account_personal_offers.h"

#include <cstdlib>
#include <ctime>

#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/scene/time.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_tab_data.h"
#include "store/offers/personal_offer.h"
#include "store/offers/personal_offer_data.h"
#include "store/offers/personal_offer_providers.h"
#include "store/purchases/account_store.h"
#include "support/account_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The second from which the tests count their time. Expected stamps are written relative to it, as
// in Start - 7200.
constexpr int64_t Start = 1'800'000'000;

// A normal offer of an hour, a one-off offer, and a cycle of two offers (100 s each, 50 s between them, 30 s before
// the chain starts again) that runs twice, with two more cycles of that chain that never run.
const test::SheetTexts OFFERS = {
    {"StoreGroupData", "ID,Enabled,GroupID,Priority,NameLoc,AllowNewBadges\nPersonalOffer,T,PersonalOffer,0,,F"},
    {"StoreItemData", R"(ID,StoreGroupID,ItemDispenserID
        Item_Normal,PersonalOffer,Shop_Gold
        Item_OneOff,PersonalOffer,Shop_Gold
        Item_CycleA,PersonalOffer,Shop_Gold
        Item_CycleB,PersonalOffer,Shop_Gold)"},
    {"PersonalOfferVisData", R"(ID,PersonalOfferColorSetID,PrefabName,GlobalDisplayPriority,SecondsRemainingTieBreaker
        Vis_Full,,PersonalOfferCard,10,1
        Vis_Popup,,PersonalOfferCard,5,2)"},
    {"PersonalOfferData", R"(ID,StoreItemID,OfferType,DisplayDuration,PopupVisData,FullscreenVisData
        Offer_Normal,Item_Normal,Normal,3600,Vis_Popup,Vis_Full
        Offer_OneOff,Item_OneOff,OneOff,600,Vis_Popup,Vis_Full
        Offer_CycleA,Item_CycleA,Cyclic,100,Vis_Popup,Vis_Full
        Offer_CycleB,Item_CycleB,Cyclic,100,Vis_Popup,Vis_Full)"},
    {"OfferChainSetData", R"(ID,PersonalOfferID,GroupID,RequiredElapsedTime
        Node_A,Offer_CycleA,Chain_1,30
        Node_B,Offer_CycleB,Chain_1,50)"},
    {"OfferCycleData", R"(ID,OfferChainGroupID,Repetition,StopRequirementGroupID,DebugName
        Cycle_1,Chain_1,2,,Two passes
        Cycle_Never,Chain_1,0,,Never runs
        Cycle_Stopped,Chain_1,-1,Req_Stop,Stopped)"},
};

class PersonalOffersTest : public AccountTest {
protected:
    // The clock is set before anything else, so that the stamps made during a test start from a
    // known second.
    void SetUp() override {
        engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(Start)));
        // The shared tables are constant, so each test gets its own copy to extend. Req_Stop is
        // always true, which makes Cycle_Stopped stop at its first check.
        test::SheetTexts sheets = OFFERS;
        sheets["RequirementData"] = R"(ID,GroupID,Type,ReqVar01,ReqVar02
            StoreRefreshed,StoreRefreshed,StoreRefreshed,,
            Req_Stop,Req_Stop,AlwaysTrue,,)";
        test::LoadAccountTables(sheets);
    }

    // Kept apart from SetUp because some tests need an account without store records, or with only
    // a part of them.
    void LogInWithStore() {
        const auto login = test::MakeLogin();
        StoreItemsServer records;
        for (const char* id : {"Item_Normal", "Item_OneOff", "Item_CycleA", "Item_CycleB"})
            records[id] = {.available = true, .reqs_met = true};
        login->store_items = records;
        LogIn(login);
    }

    // The offset counts from Start and not from the previous call: At(1000) followed by At(3601)
    // lands 3601 s after Start. It does not step any frames.
    static void At(int64_t seconds) {
        engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(Start + seconds)));
    }
    static Ref<AccountPersonalOffers> Offers() { return Director::Get<AccountPersonalOffers>(); }
    // This goes through the carousel director, so it counts as a showing and stamps the offers,
    // even if the caller only wants to look.
    static std::vector<Ref<ICarouselInfo>> Cards(CarouselInfoSource source) {
        return Director::Get<CarouselDirector>()->GetCarouselSet(source).GetInfo();
    }
    static std::vector<std::string> IDs(CarouselInfoSource source) {
        std::vector<std::string> ids;
        for (const auto& card : Cards(source)) ids.push_back(card->ID());
        return ids;
    }
    // Sends the same message as a menu that closes a card. The card is looked up among the popup's
    // cards, so for an offer that the popup does not hold, such as the one-off, nothing is sent.
    static void Close(const std::string& offerID) {
        for (const auto& card : Cards(CarouselInfoSource::OnButtonClick)) {
            if (card->ID() != offerID) continue;
            CarouselMessage::Data data;
            data.Info = card;
            CarouselMessage::Route(CarouselMessage::Type::OnItemClosed, data);
        }
    }
};

TEST_F(PersonalOffersTest, NoOfferComesBeforeTheStoreHasItsRecords) {
    // The account exists here, but no login has brought any store records.
    test::CreateAccount();
    EXPECT_THAT(IDs(CarouselInfoSource::OnLogin), IsEmpty());
}

// The countdown and the stored stamps are on the corrected UTC clock, whatever the device's zone.
TEST_F(PersonalOffersTest, ANormalOfferCountsDownItsHourOnTheCorrectedClockInAZoneFarFromUtc) {
    // This zone is 14 hours ahead of UTC, so local time slipping into a stamp or a countdown would
    // be off by far more than the tolerances below.
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    LogInWithStore();
    // The offset is in milliseconds and puts the corrected clock two hours behind the device's. It
    // has to be set before the first query, which makes the stamp.
    Chrono::SetTimeOffsetMS(-7200 * 1000.0);

    const auto cards = Cards(CarouselInfoSource::OnLogin);
    ASSERT_FALSE(cards.empty());
    const auto normal = Cast<PersonalOffer>(cards.front());
    EXPECT_EQ(normal->ID(), "Offer_Normal");
    EXPECT_NEAR(normal->GetSecondsRemaining(), 3600.0f, 1.0f);
    int64_t stamp = 0;
    // The stamp comes from the query for the login cards above; nothing in the test sets it by
    // hand.
    ASSERT_TRUE(Offers()->State()->TryGetFirstShownTimestamp("Offer_Normal", stamp));
    EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(Start - 7200), 2.0) << "on the corrected clock";
    // An offer without a stamp counts as first shown now.
    EXPECT_EQ(Offers()->State()->GetFirstShownTime("Offer_Unseen"), Chrono::UtcNow());

    At(1000);
    // The card object from the first query is still in use, so its time is worked out at each
    // call: 3600 - 1000 = 2600.
    EXPECT_NEAR(normal->GetSecondsRemaining(), 2600.0f, 2.0f);
    EXPECT_THAT(IDs(CarouselInfoSource::OnButtonClick), testing::Contains("Offer_Normal"));
    At(3601);
    // One second past the hour the value goes below zero instead of stopping there, and the offer
    // leaves the popup.
    EXPECT_LT(normal->GetSecondsRemaining(), 0.0f);
    EXPECT_THAT(IDs(CarouselInfoSource::OnButtonClick), testing::Not(testing::Contains("Offer_Normal")));
}

TEST_F(PersonalOffersTest, AClosedOfferStaysOutOfTheFullScreenCardsForTheShowFrequencyButNotOutOfThePopup) {
    LogInWithStore();
    Close("Offer_Normal");
    // Read straight from the preferences without an explicit save, to prove that the close itself
    // wrote the record. One field holds the time of the close and the other the first showing;
    // both happened at Start.
    const auto stored = engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountPersonalOffers"));
    EXPECT_EQ(stored.At("timestamps").At("Offer_Normal").AsInt64(), Start) << "a close writes the record at once";
    EXPECT_EQ(stored.At("first_shown").At("Offer_Normal").AsInt64(), Start);

    // Just one second has passed, so the hour still runs. The close alone keeps the offer off the
    // full screen.
    At(1);
    EXPECT_THAT(IDs(CarouselInfoSource::OnLogin), testing::Not(testing::Contains("Offer_Normal")));
    EXPECT_THAT(IDs(CarouselInfoSource::OnButtonClick), testing::Contains("Offer_Normal"));
    At(3601);
    EXPECT_THAT(IDs(CarouselInfoSource::OnPostBattle), testing::Not(testing::Contains("Offer_Normal")))
        << "its hour is over too";
    Offers()->SetTimeScale(1);
    // Zero is refused as a time scale, while 1 is accepted.
    EXPECT_THROW(Offers()->SetTimeScale(0), engine::OutOfRangeException);
}

TEST_F(PersonalOffersTest, AOneOffOfferIsShownFullScreenOnceUnlessTheDevelopmentOptionBringsItBack) {
    LogInWithStore();
    // The popup is asked first on purpose: it must neither show the one-off nor use up its single
    // showing, which the login query right after still gets.
    EXPECT_THAT(IDs(CarouselInfoSource::OnButtonClick), testing::Not(testing::Contains("Offer_OneOff")));
    EXPECT_THAT(IDs(CarouselInfoSource::OnLogin), testing::Contains("Offer_OneOff"));
    EXPECT_THAT(IDs(CarouselInfoSource::OnLogin), testing::Not(testing::Contains("Offer_OneOff")))
        << "building a set stamps it as seen";
    // The offer already has its stamp from the sets above, so its return is due to the option.
    QuorDebugOptions::StoreShowOneOffAllTime.Set();
    EXPECT_THAT(IDs(CarouselInfoSource::OnLogin), testing::Contains("Offer_OneOff"));
}

TEST_F(PersonalOffersTest, ACycleRunsItsChainWithItsPausesAndStopsAfterItsRepetitions) {
    LogInWithStore();
    const auto cyclic = Offers()->GetPolicy<CyclicPersonalOfferProvider>();
    ASSERT_TRUE(cyclic);
    // Does the carousel's part by stamping every offer it gets. Without stamps the chain could not
    // move on, since an unseen offer counts as starting now.
    const auto walk = [&] {
        std::vector<std::string> ids;
        for (const auto& offer : cyclic->GetPopupOffers()) {
            ids.push_back(offer->ID());
            // Stamping again must leave a running offer's first stamp alone. If the walk at 99
            // renewed it, A would last until 199, but at 120 nothing may be on offer.
            Offers()->State()->SetFirstShownTimestamp(offer->ID());
        }
        return ids;
    };
    // Each row gives the seconds after Start, the offers expected then, and the number of
    // completed passes once that walk is done.
    struct Step {
        int64_t At;
        std::vector<std::string> Offered;
        int32_t Completed;
    };
    // A runs 0-100; B waits until 150 and runs 151-251; the pass completes 30 s after B's end, and A starts again.
    const Step steps[] = {
        {0, {"Offer_CycleA"}, 0},
        {99, {"Offer_CycleA"}, 0},
        {120, {}, 0},
        {151, {"Offer_CycleB"}, 0},
        {250, {"Offer_CycleB"}, 0},
        {270, {}, 0},
        {282, {"Offer_CycleA"}, 1},
        {381, {"Offer_CycleA"}, 1},
        {433, {"Offer_CycleB"}, 1},
        {564, {}, 2},
        {10'000, {}, 2},
    };
    // The rows build on each other, since a window starts at the row that first sees the offer. In
    // the second pass A is stamped at 282 and ends at 382, B may come after 432 and is stamped at
    // 433, and it ends at 533. The pause of 30 s is over by 564, which completes the second and
    // last pass.
    for (const Step& step : steps) {
        At(step.At);
        EXPECT_EQ(walk(), step.Offered) << "at " << step.At;
        EXPECT_EQ(Offers()->State()->GetCycleCompletionCount("Cycle_1"), step.Completed) << "at " << step.At;
    }
    // With zero repetitions the cycle never starts, although it uses the same chain as the one
    // that just ran twice.
    EXPECT_EQ(Offers()->State()->GetCycleCompletionCount("Cycle_Never"), 0);
}

// A server may know fewer store items than the client: a limited cyclic offer without a record is not on offer, and
// the carousel still gets the others.
TEST_F(PersonalOffersTest, ALimitedOfferWhoseItemTheServerDidNotSendIsLeftOut) {
    // Replaces the tables from SetUp with ones that have a purchase limit column, where only
    // Item_CycleA has a limit. They must be loaded before the login.
    test::SheetTexts sheets = OFFERS;
    sheets["StoreItemData"] = R"(ID,StoreGroupID,ItemDispenserID,PurchaseLimit
        Item_Normal,PersonalOffer,Shop_Gold,
        Item_OneOff,PersonalOffer,Shop_Gold,
        Item_CycleA,PersonalOffer,Shop_Gold,1
        Item_CycleB,PersonalOffer,Shop_Gold,)";
    sheets["RequirementData"] = "ID,GroupID,Type,ReqVar01,ReqVar02\nStoreRefreshed,StoreRefreshed,StoreRefreshed,,";
    test::LoadAccountTables(sheets);
    const auto login = test::MakeLogin();
    StoreItemsServer records;
    // Item_OneOff and Item_CycleA get no record, which leaves the limited one without anything to
    // check its limit against.
    for (const char* id : {"Item_Normal", "Item_CycleB"}) records[id] = {.available = true, .reqs_met = true};
    login->store_items = records;
    LogIn(login);

    // The missing record must not spoil the whole set. B has a record, but at this moment it is
    // not offered in A's place either.
    EXPECT_THAT(IDs(CarouselInfoSource::OnButtonClick), ElementsAre("Offer_Normal"));
    const auto cyclic = Offers()->GetPolicy<CyclicPersonalOfferProvider>();
    // The nodes stand in the order of the chain, so index 0 is A and index 1 is B.
    const OfferCycleState state = cyclic->GetCycleState(OfferCycleDB::Get("Cycle_1"));
    ASSERT_EQ(state.Nodes.size(), 2u);
    EXPECT_FALSE(state.Nodes[0].IsAvailable);
    EXPECT_TRUE(state.Nodes[1].IsAvailable);
}

TEST_F(PersonalOffersTest, ACycleWhoseStopRequirementIsMetOffersNothingAndSaysSo) {
    LogInWithStore();
    const auto cyclic = Offers()->GetPolicy<CyclicPersonalOfferProvider>();
    // Drops the messages logged so far, so that the one found below comes from this walk.
    TakeInfos();
    const auto offers = cyclic->GetPopupOffers();
    // All three cycles share one chain and could offer the same card. Zero repetitions rule out
    // one and the met requirement another.
    ASSERT_EQ(offers.size(), 1u) << "only the running cycle";
    EXPECT_EQ(offers[0]->ID(), "Offer_CycleA");
    EXPECT_THAT(TakeInfos(), testing::Contains(testing::HasSubstr(
                                 "Requirement was met for cycle: Cycle_Stopped, stopping the cycle process")));
    EXPECT_TRUE(cyclic->GetCycleState(OfferCycleDB::Get("Cycle_Stopped")).IsRequirementMet);
    // A cycle without a stop requirement must read as not met, or it would be stopped at once.
    EXPECT_FALSE(cyclic->GetCycleState(OfferCycleDB::Get("Cycle_1")).IsRequirementMet) << "it has none";
}

TEST_F(PersonalOffersTest, TheCardsLookAsTheirSourceAsks) {
    LogInWithStore();
    // The source picks the visual row: the popup's has priority 5 and the full-screen one has 10,
    // for the same offer.
    const auto popup = Cast<PersonalOffer>(Cards(CarouselInfoSource::OnButtonClick).front());
    EXPECT_EQ(popup->GlobalDisplayPriority(), 5);
    EXPECT_EQ(popup->CarouselTab()->ID(), "Offers");
    const auto full = Cast<PersonalOffer>(Cards(CarouselInfoSource::OnPostBattle).front());
    EXPECT_EQ(full->GlobalDisplayPriority(), 10);
    EXPECT_EQ(full->ProviderName(), "personal_offers");
    // The unique ID is that of the store item, whereas ID() gives the offer's own.
    EXPECT_EQ(full->GetUniqueID(), "Item_Normal");
    // A source that is none of the known ones has no visual row to pick, so the constructor must
    // throw.
    EXPECT_THROW(
        PersonalOffer(full->Data(), CarouselInfoContext(static_cast<CarouselInfoSource>(7), "na"), Chrono::UtcNow()),
        engine::InvalidOperationException);
}

} // namespace
