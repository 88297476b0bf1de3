#include <gmock/gmock.h>

#include "analytics/model/analytic_value.h"
#include "analytics/model/analytics_npc_interaction.h"
#include "analytics/model/battle_event_records.h"
#include "analytics/model/player_analytics_behaviour.h"
#include "app/states/game_state_manager.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "engine/scene/scene_object.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::CombatArena;

/// The hero in a sandbox run, with her hits sorted by the kinds of healing that a test lists.
class PlayerAnalyticsBehaviourTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        test::CreateAccount();
        AccountBattle::StartSandbox();
        // The account wears no weapon: the run takes the default one, and says so.
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("doesn't have a weapon equipped")));
        GameStateManager::RequestState(GameState::None);
        m_Hero = m_Arena.SpawnHero();
        m_Brute = m_Arena.SpawnMob("Brute", {3, 0, 0});
        Step();
        m_Leech = New<SOHitProperty>();
        m_Leech->SetName("Prop_Leech");
        m_Analytics = m_Hero->GetSceneObject()->AddComponent<PlayerAnalyticsBehaviour>();
    }
    Ref<SOHit> MakeHit(float amount, bool leech) const {
        const Ref<SOHit> hit = CombatArena::MakeHit("Hit", {CombatArena::MakeEffect("Change", amount)});
        if (leech) hit->EditProperties().Add(m_Leech);
        return hit;
    }
    BattleResult& Result() const { return *Director::Get<AccountBattle>()->Result(); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<SOHitProperty> m_Leech;
    Ref<PlayerAnalyticsBehaviour> m_Analytics;
};

TEST_F(PlayerAnalyticsBehaviourTest, AStarterGlobesHealCountsAsOrbHealingAndIsReportedAtTheRoomsEnd) {
    // The kinds that the starter hero lists.
    const auto starter =
        test::LoadStarterAsset<engine::SceneObject>("Hero_Vessa")->GetComponent<PlayerAnalyticsBehaviour>();
    ASSERT_TRUE(starter);
    m_Analytics->SetHealingSources(starter->HealingSources());
    const HealthBehaviour& health = *m_Hero->GetHealth();
    CombatArena::Hit(*m_Brute, *m_Hero, MakeHit(-100, false));
    const float before = health.GetCurrentHealth();
    // A globe is thrown by the mob that fell.
    CombatArena::Hit(*m_Brute, *m_Hero, test::LoadStarterAsset<SOHit>("Hit_HealthOrb"));
    const float healed = health.GetCurrentHealth() - before;
    ASSERT_GT(healed, 0);
    const auto battle = Director::Get<AccountBattle>();
    EXPECT_FLOAT_EQ(battle->GetTotalHealedByType(HealingSource::Orb), healed);
    for (const HealingSource other : {HealingSource::Leech, HealingSource::Heal, HealingSource::Boost})
        EXPECT_FLOAT_EQ(battle->GetTotalHealedByType(other), 0) << static_cast<int>(other);
    // An untagged heal is healing, but not a globe's.
    CombatArena::Hit(*m_Brute, *m_Hero, MakeHit(5, false));
    EXPECT_FLOAT_EQ(battle->GetTotalHealedByType(HealingSource::Orb), healed);

    Analytics::Events::RoomEndedEvent event({});
    const engine::Json attributes = AttributesToJson(event.GetProperties());
    EXPECT_FLOAT_EQ(static_cast<float>(attributes.At("f__hp_gained_orbs").AsDouble()), healed);
    EXPECT_EQ(attributes.At("f__hp_gained_leech").AsDouble(), 0);
}

TEST_F(PlayerAnalyticsBehaviourTest, HitsAreSortedIntoHealingDamageBySourceAndKindsOfHealing) {
    m_Analytics->SetHealingSources({{.AnalyticsHealingSource = HealingSource::Leech, .HitProperty = m_Leech}});
    // A blow of the brute counts under its stats' ID.
    CombatArena::Hit(*m_Brute, *m_Hero, MakeHit(-10, false));
    const std::string brute = m_Brute->Stats()->ID();
    ASSERT_THAT(Result().PlayerDamageBySource, testing::Contains(testing::Key(brute)));
    EXPECT_FLOAT_EQ(Result().PlayerDamageBySource.at(brute), -10);
    EXPECT_EQ(Result().PlayerHitsTakenBySource.at(brute), 1);
    EXPECT_FLOAT_EQ(Result().GetHealingBySource(HealingSource::Leech), 0);

    // A heal of a listed kind is healing, and healing of that kind.
    CombatArena::Hit(*m_Brute, *m_Hero, MakeHit(4, true));
    EXPECT_FLOAT_EQ(Result().TotalHealed, 4);
    EXPECT_FLOAT_EQ(Result().GetHealingBySource(HealingSource::Leech), 4);
    EXPECT_EQ(Result().PlayerHitsTakenBySource.at(brute), 1) << "a heal is no damage";

    // A blow from nobody has no source, but its kind still counts, whatever its sign.
    HitInstance::Apply(HitContext(), *m_Hero, MakeHit(-3, true), HitLocation(*m_Hero));
    EXPECT_EQ(Result().PlayerDamageBySource.size(), 1u);
    EXPECT_FLOAT_EQ(Result().GetHealingBySource(HealingSource::Leech), 1);
    EXPECT_FLOAT_EQ(Result().TotalHealed, 4);
}

} // namespace

TEST_F(PlayerAnalyticsBehaviourTest, AnOffersHealthFiguresFollowItsAbilityAndItsNpc) {
    const auto battle = Director::Get<AccountBattle>();
    battle->CacheHealthBeforeNpcChoice(100);
    battle->CacheHealthAfterNpcChoice(80);
    const auto offer = [](std::string source, std::string id) {
        const auto interaction = New<AnalyticsNpcInteraction>();
        interaction->Source = std::move(source);
        interaction->ID = std::move(id);
        interaction->Amount = 3;
        interaction->HpBeforeChoice = AnalyticsNpcInteraction::GetHealthBeforeChoice();
        return interaction;
    };
    const struct {
        const char* Source;
        const char* ID;
        bool Selected;
        const char* Currency;
        float CurrencyAmount, Amount;
    } cases[] = {
        // A master's ability of no health kind counts once.
        {"Master", "Ability_Other", false, "", 0, 1},
        {"Master", "HPBoost", false, "HPBoost", 0, 0},
        // A declined demon: the change of health around the choice, over the health before it.
        {"Demon", "Ability_Other", false, "Heal", -0.2f, 1},
        // A taken one: the run's healing of the kind Heal, none yet.
        {"Demon", "Ability_Other", true, "Heal", 0, 1},
    };
    for (const auto& [source, id, selected, currency, currencyAmount, amount] : cases) {
        const auto interaction = offer(source, id);
        interaction->NpcSetSelection(selected);
        EXPECT_EQ(interaction->Currency, currency) << source << " " << id;
        EXPECT_FLOAT_EQ(interaction->CurrencyAmount, currencyAmount) << source << " " << id;
        EXPECT_FLOAT_EQ(interaction->Amount, amount) << source << " " << id;
    }
}
