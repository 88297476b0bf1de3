/*
 * Checks how the carousel director gathers, orders and filters cards, using fake providers whose
 * cards carry fixed sort keys instead of real store content. A test adds providers to the
 * director, then either asks for a set directly or routes a game state message as an arrival in
 * the hub would. The fake provider notes the source and UUID of each query, which shows what the
 * director asked for and how often. The last tests cover the shown counts, which the director
 * keeps by card ID and stores under the user's key, and the option that blocks queued menus.
 */
#include "store/carousel/carousel_director.h"

#include "app/states/main_menu_state_transition.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "store/carousel/carousel_menu.h"
#include "support/account_test.h"
#include "support/menu_test.h"
#include "ui/menus/menu_manager.h"

using testing::ElementsAre;

namespace {

/// A card with fixed answers.
class FakeInfo : public ICarouselInfo {
public:
    // The three numbers follow the sort order that the tests check: priority, then seconds left,
    // then tie-breaker.
    FakeInfo(std::string id, int32_t priority, float seconds, int32_t tieBreaker, bool inPopup = true)
        : m_ID(std::move(id)), m_Priority(priority), m_Seconds(seconds), m_TieBreaker(tieBreaker), m_InPopup(inPopup) {}

    Ref<CarouselTabData> CarouselTab() const override { return nullptr; }
    const std::string& ID() const override { return m_ID; }
    std::string ProviderName() const override { return "fake"; }
    std::string PrefabName() const override { return "FakeCard"; }
    int32_t GlobalDisplayPriority() const override { return m_Priority; }
    std::string TargetID() const override { return {}; }
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override { return m_TieBreaker; }
    float GetSecondsRemaining() const override { return m_Seconds; }
    bool CanShowInCarouselPopup() const override { return m_InPopup; }

private:
    std::string m_ID;
    int32_t m_Priority;
    float m_Seconds;
    int32_t m_TieBreaker;
    bool m_InPopup;
};

/// Answers its cards to every query, and notes the sources it was asked for.
class FakeProvider : public ICarouselInfoProvider {
public:
    explicit FakeProvider(std::vector<Ref<ICarouselInfo>> infos) : m_Infos(std::move(infos)) {}

    // The note is taken before the answer, so the length of Asked equals the number of walks over
    // this provider. The same card objects come back each time.
    std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>& context) override {
        Asked.push_back(context->Source());
        UUIDs.push_back(context->UUID());
        return m_Infos;
    }

    std::vector<CarouselInfoSource> Asked;
    std::vector<std::string> UUIDs;

private:
    std::vector<Ref<ICarouselInfo>> m_Infos;
};

// Keeps the order of the cards, since the tests compare whole sequences.
std::vector<std::string> IDs(const std::vector<Ref<ICarouselInfo>>& infos) {
    std::vector<std::string> ids;
    for (const auto& info : infos) ids.push_back(info->ID());
    return ids;
}

struct CarouselDirectorTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        test::CreateAccount(test::Wearing());
    }

    static Ref<CarouselDirector> Carousel() { return Director::Get<CarouselDirector>(); }

    // Battle is the state being left in both kinds of arrival; the context object alone tells a
    // battle return from another arrival.
    static void ArriveInHub(const Ref<Object>& context) {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Battle, context));
    }
};

TEST_F(CarouselDirectorTest, MergesTheProvidersInTheirOrderAndSortsByPriorityTimeLeftAndTieBreaker) {
    EXPECT_TRUE(IDs(Carousel()->GetCarouselSet(CarouselInfoSource::OnLogin).GetInfo()).empty());
    EXPECT_FALSE(Carousel()->GetCarouselSet(CarouselInfoSource::OnButtonClick).HasInfo());

    // Of the five cards with priority 5, "long" leads with 600 s, the three with 60 s follow and
    // "short" with 10 s ends the group. "low" has 500 s left but priority 1, so it comes last of
    // all.
    const auto first = New<FakeProvider>(std::vector<Ref<ICarouselInfo>>{
        New<FakeInfo>("low", 1, 500, 0), New<FakeInfo>("short", 5, 10, 9), New<FakeInfo>("tieA", 5, 60, 1)});
    const auto second = New<FakeProvider>(std::vector<Ref<ICarouselInfo>>{
        New<FakeInfo>("long", 5, 600, 0), New<FakeInfo>("tieB", 5, 60, 1), New<FakeInfo>("tieTop", 5, 60, 3)});
    Carousel()->AddProvider(first);
    Carousel()->AddProvider(second);
    // Adding the same provider again must change nothing; otherwise its three cards would appear
    // twice in the sets below.
    Carousel()->AddProvider(first);

    const CarouselInfoSet set = Carousel()->GetCarouselSet(CarouselInfoSource::OnLogin);
    EXPECT_THAT(IDs(set.Unsorted()), ElementsAre("low", "short", "tieA", "long", "tieB", "tieTop"));
    // More time left first; equal on that, the higher tie-breaker; equal on all three, the gathered order.
    EXPECT_THAT(IDs(set.GetInfo()), ElementsAre("long", "tieTop", "tieA", "tieB", "short", "low"));
    // The set asks its providers when it is read, not when it is made: Unsorted and GetInfo each
    // walk once. A second registration would make this 4.
    EXPECT_EQ(first->Asked.size(), 2u) << "each walk asks again, and the provider added twice counts once";

    // One removal is enough, although the provider was added twice.
    Carousel()->RemoveProvider(first);
    EXPECT_THAT(IDs(Carousel()->GetCarouselSet(CarouselInfoSource::OnLogin).GetInfo()),
                ElementsAre("long", "tieTop", "tieB"));
    EXPECT_THROW(Carousel()->AddProvider(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(Carousel()->IncrementShownCount(nullptr), engine::ArgumentNullException);
}

TEST_F(CarouselDirectorTest, HasInfoLooksForACardThatThePopupMayShow) {
    // The set does hold one card here, so a plain check for an empty set would wrongly answer
    // true.
    const auto provider = New<FakeProvider>(std::vector<Ref<ICarouselInfo>>{New<FakeInfo>("hidden", 1, 1, 1, false)});
    Carousel()->AddProvider(provider);
    EXPECT_FALSE(Carousel()->GetCarouselSet(CarouselInfoSource::OnButtonClick).HasInfo());
    Carousel()->AddProvider(New<FakeProvider>(std::vector<Ref<ICarouselInfo>>{New<FakeInfo>("shown", 1, 1, 1, true)}));
    EXPECT_TRUE(Carousel()->GetCarouselSet(CarouselInfoSource::OnButtonClick).HasInfo());
}

TEST_F(CarouselDirectorTest, ABattleReturnAsksForPostBattleCardsAndAnyOtherArrivalForLoginCards) {
    const auto provider = New<FakeProvider>(std::vector<Ref<ICarouselInfo>>{New<FakeInfo>("card", 1, 1, 1)});
    Carousel()->AddProvider(provider);

    const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Chapter01", "1", "na");
    context->AnalyticsUUID = "run-7";
    // The director takes the UUID from this message, so it has to be routed before the arrivals
    // that expect "run-7".
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>(context, nullptr, 1));
    ArriveInHub(New<MainMenuFromBattleContext>());
    ArriveInHub(nullptr);
    // This change goes from the hub into a battle. It must ask nothing, which is why two entries
    // are expected below and not three.
    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeFinish,
                            New<GameStateMessage::StateChange>(GameState::Battle, GameState::MainMenu, nullptr));

    EXPECT_THAT(provider->Asked, ElementsAre(CarouselInfoSource::OnPostBattle, CarouselInfoSource::OnLogin));
    EXPECT_THAT(provider->UUIDs, ElementsAre("run-7", "run-7")) << "the UUID stays until the next battle completes";
    EXPECT_FALSE(MenuManager::Instance()->IsMenuQueueEmpty());
}

TEST_F(CarouselDirectorTest, ShownCountsAreKeptByCardIDAndSurviveAReload) {
    const auto card = New<FakeInfo>("Offer_1", 1, 1, 1);
    Carousel()->IncrementShownCount(card);
    Carousel()->IncrementShownCount(card);
    EXPECT_EQ(Carousel()->GetShownCount(card), 2);
    // A card that was never counted reads as 0 rather than failing.
    EXPECT_EQ(Carousel()->GetShownCount(New<FakeInfo>("other", 1, 1, 1)), 0);
    std::string json;
    ASSERT_TRUE(Carousel()->WriteToDisk(json));
    // The check reads the stored text itself, so it also fixes the key and the field names that a
    // later session has to find.
    const auto stored = engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.CarouselDirector"));
    EXPECT_EQ(stored.At("shown_counts").At("Offer_1").AsInt64(), 2);
    EXPECT_NE(stored.Find("m_Timestamp"), nullptr);

    // The reload must give 2 again: a loss would read 0, and adding the stored count to the one in
    // memory would read 4.
    Carousel()->InitializeFromDisk(false);
    EXPECT_EQ(Carousel()->GetShownCount(card), 2);
}

TEST_F(CarouselDirectorTest, SkipMenuQueueBlocksEveryMenuButBattleMenus) {
    EXPECT_FALSE(Carousel()->IsBlocking(TypeOf<CarouselMenu>()));
    // The same question is asked before and after the option is set, so the changed answer comes
    // from the option alone.
    QuorDebugOptions::SkipMenuQueue.Set();
    EXPECT_TRUE(Carousel()->IsBlocking(TypeOf<CarouselMenu>()));
    EXPECT_FALSE(Carousel()->IsBlocking(TypeOf<IBattleMenu>()));
}

} // namespace
