#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "act/variables/act_var_behaviour.h"
#include "combat/abilities/affix_data.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/projectiles/projectile2.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/gfx/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/stage.h"
#include "support/tables.h"
#include "support/test_room.h"

using engine::SceneObject;
using States = MovementStateBehaviour::MovementStates;

namespace {

/// Mobs of the shipped content made elites with the shipped affixes, against a hero who stands still, in an empty
/// room of the starter content. Without a run a shot flies only over positive x and z, so everyone stands there.
class EliteAffixTest : public EngineTest {
protected:
    EliteAffixTest() {
        test::LoadStarterTables();
        test::StartContent();
        m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        test::BuildStage({2.5f, 12, -1}, {2.5f, 0, 5});
        EXPECT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_11x21")));
        m_Loader = Director::GetOrCreate<UnitLoader>();
        m_Loader->StartLoadingUnits({"Gnasher", "Spitter", "Mireling"});
        const auto affixes = Director::GetOrCreate<Services::AffixLoader>();
        const auto promotions = Director::GetOrCreate<Services::PromotionConfigLoader>();
        EXPECT_TRUE(StepUntil(
            [&] { return m_Loader->IsSetupComplete() && affixes->IsLoadingDone() && promotions->IsLoadingDone(); }));
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, [this](HitInstance& hit) {
            if (hit.Taker() && hit.Taker()->GetTeam() == Team::TeamA && hit.Info())
                m_HeroHits.push_back({hit.Info()->Name(), hit.ResultDeltaHealth()});
        });
    }

    ~EliteAffixTest() override {
        QuorDebugOptions::PlayerInvincible.Clear();
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList()))
            if (unit) unit->DestroyImmediate();
        for (const Ref<BundleUnitHandle>& handle : m_Handles) handle->Unload();
        m_Loader->UnloadAll();
        Director::Destroy<Services::AffixLoader>();
        Director::Destroy<Services::PromotionConfigLoader>();
    }

    Ref<CombatUnit> SpawnHero(Vector3 position, float health = 2000) {
        const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(health)}};
        const Ref<BundleUnitHandle> handle =
            ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
        if (!StepUntil([&] { return handle->IsDone(); })) return nullptr;
        m_Handles.push_back(handle);
        m_Hero = m_Units->Spawn(*handle, position, engine::Euler(0, 0, 0), Team::TeamA);
        // What a room's spawn does: she stands on the floor, where traps and quakes reach her.
        if (m_Hero && m_Hero->MoveState()) m_Hero->MoveState()->ChangeMovementState(States::Grounded);
        return m_Hero;
    }

    /// A mob of that kind, made an elite of the shipped promotion with the shipped affixes, as a run promotes it.
    Ref<CombatUnit> SpawnElite(const std::string& id, Vector3 position, std::initializer_list<const char*> affixIDs) {
        const Ref<CombatUnit> mob =
            m_Units->Spawn(*m_Loader->GetUnitHandle(id), position, engine::Euler(0, 180, 0), Team::TeamB);
        Step();
        std::vector<Ref<AffixData>> affixes;
        for (const char* affix : affixIDs) affixes.push_back(AffixDataDB::Get(affix));
        const Ref<PromotionConfigData> config = PromotionConfigDB::Get("Elite");
        const Ref<SOUnitPromotion> promotion = Services::PromotionConfigLoader::LoadPromotionConfig(*config);
        EXPECT_TRUE(promotion);
        if (promotion) m_Handlers.push_back(promotion->Promote(config, {mob}, affixes, id));
        return mob;
    }

    /// Keeps a mob where it stands and from attacking.
    static void Hold(const Ref<CombatUnit>& mob) { mob->GetSharedComponent<AITreeBehaviour>()->SetEnabled(false); }

    int HeroHitsBy(std::string_view hit) const {
        return static_cast<int>(
            std::ranges::count_if(m_HeroHits, [&](const auto& entry) { return entry.first == hit; }));
    }
    static float Health(const CombatUnit& unit) { return unit.GetHealth()->GetCurrentHealth(); }
    static float MaxHealth(const CombatUnit& unit) { return unit.GetHealth()->GetMaxHealth(); }

    /// The projectiles in flight that were made from the template of that name.
    static int InFlight(std::string_view name) {
        int count = 0;
        for (const Ref<Projectile2>& flight : engine::FindObjectsOfType<Projectile2>())
            count += !flight->IsDestroyed() && flight->Source() && flight->Source()->Name() == name;
        return count;
    }

    /// The effects made from the template of that name that play now, loose or on a unit.
    static int Playing(std::string_view name) {
        int count = 0;
        for (const Ref<engine::Transform>& object : engine::FindObjectsOfType<engine::Transform>())
            count += object->Name().starts_with(name) && object->GetSceneObject()->ActiveInHierarchy();
        return count;
    }

    /// A hit of the hero on the unit that takes exactly `damage`, before the unit's resistances.
    static float HitFor(CombatUnit& taker, CombatUnit& giver, float damage) {
        const auto hit = Cast<SOHit>(test::BuildAsset(
            Concat("{ SOHit: { Effects: [{ SOHitEffectDamage: { Damage: ", damage, " } }] } }"), "Hit_Test"));
        const float before = Health(taker);
        HitInstance::Apply(HitContext(giver), taker, hit, HitLocation(taker));
        return before - Health(taker);
    }

    test::TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    Ref<UnitLoader> m_Loader;
    std::vector<Ref<BundleUnitHandle>> m_Handles;
    std::vector<Ref<UnitPromotionHandler>> m_Handlers;
    Ref<CombatUnit> m_Hero;
    /// Each hit that the hero took: the hit asset's name and what it took of her health.
    std::vector<std::pair<std::string, float>> m_HeroHits;
};

/// A Gnasher whose bites carry an affix's hit effect: the effect's own hits tick on the hero after a bite, each for
/// the tick's damage times the stacks that the bites have built, up to the most it stacks, while she wears the look.
struct Ticking {
    const char* Affix;
    const char* Tick;
    float TickDamage;
    int MostStacks;
    const char* Look;
};

class TickingAffixTest : public EliteAffixTest, public testing::WithParamInterface<Ticking> {};

TEST_P(TickingAffixTest, AnEliteBiteLeavesItsTicksOnTheHero) {
    const Ref<CombatUnit> hero = SpawnHero({2, 0, 2});
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {2, 0, 4}, {GetParam().Affix});
    ASSERT_TRUE(hero && gnasher);
    ASSERT_TRUE(StepUntil([&] { return HeroHitsBy("Hit_GnasherBite") > 0; }, 10)) << "the elite never bit";
    Hold(gnasher);
    bool looked = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            looked = looked || Playing(GetParam().Look) > 0;
            return HeroHitsBy(GetParam().Tick) >= 2;
        },
        4))
        << "no ticks after the bite";
    EXPECT_TRUE(looked) << "she shows what ails her";
    for (const auto& [hit, delta] : m_HeroHits) {
        if (hit != GetParam().Tick) continue;
        const float stacks = -delta / GetParam().TickDamage;
        EXPECT_FLOAT_EQ(stacks, std::round(stacks)) << delta;
        EXPECT_GE(stacks, 1);
        EXPECT_LE(stacks, GetParam().MostStacks);
    }
    test::SaveScreenshot(Concat("elite-", GetParam().Affix));
}

TEST_P(TickingAffixTest, AnInvincibleHeroTakesTheTicksButNeverDiesOfThem) {
    QuorDebugOptions::PlayerInvincible.Set();
    const Ref<CombatUnit> hero = SpawnHero({2, 0, 2}, 30);
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {2, 0, 4}, {GetParam().Affix});
    ASSERT_TRUE(hero && gnasher);
    float lowest = MaxHealth(*hero);
    // A bite and its ticks bring her low again and again; each blow that would end her fills her up instead.
    const bool ticked = StepUntil(
        [&] {
            lowest = std::min(lowest, Health(*hero));
            EXPECT_FALSE(hero->GetHealth()->IsDead());
            return HeroHitsBy(GetParam().Tick) >= 6;
        },
        15);
    EXPECT_TRUE(ticked) << "ticks: " << HeroHitsBy(GetParam().Tick);
    EXPECT_LT(lowest, MaxHealth(*hero)) << "the option keeps her alive, not unhurt";
    EXPECT_FALSE(hero->GetHealth()->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Shipped, TickingAffixTest,
                         testing::Values(Ticking{"Affix_Burning", "Hit_EliteBurn", 2, 1, "FX_StatusFlame"},
                                         Ticking{"Affix_Venomous", "Hit_EliteVenom", 2, 3, "FX_StatusBubbles"},
                                         Ticking{"Affix_Molten", "Hit_EliteBurn", 2, 1, "FX_StatusFlame"}),
                         [](const auto& info) { return std::string(info.param.Affix).substr(6); });

TEST_F(EliteAffixTest, HulkingAndMoltenEliteHaveHalfAgainTheHealthOfAPlainOne) {
    const Ref<CombatUnit> plain = SpawnElite("Gnasher", {1, 0, 6}, {"Affix_Tough"});
    const Ref<CombatUnit> hulking = SpawnElite("Gnasher", {3, 0, 6}, {"Affix_Hulking"});
    const Ref<CombatUnit> molten = SpawnElite("Gnasher", {5, 0, 6}, {"Affix_Molten"});
    for (const Ref<CombatUnit>& mob : {plain, hulking, molten}) Hold(mob);
    Step(2);
    // The plain one has the Tough affix's 40 more; the hulking ones multiply their whole health.
    const float elite = MaxHealth(*plain) - 40;
    EXPECT_FLOAT_EQ(MaxHealth(*hulking), elite * 1.5f);
    EXPECT_FLOAT_EQ(MaxHealth(*molten), elite * 1.5f);
    EXPECT_FLOAT_EQ(Health(*hulking), MaxHealth(*hulking)) << "full from the moment it is promoted";
    EXPECT_FLOAT_EQ(Health(*molten), MaxHealth(*molten));
}

TEST_F(EliteAffixTest, ARegeneratingEliteMendsATwentiethOfItsHealthEveryFourSeconds) {
    const Ref<CombatUnit> hero = SpawnHero({1, 0, 1});
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {4, 0, 8}, {"Affix_Regenerating"});
    Hold(gnasher);
    const float max = MaxHealth(*gnasher);
    HitFor(*gnasher, *hero, max / 2);
    const float wounded = Health(*gnasher);
    StepFor(3.5f);
    EXPECT_FLOAT_EQ(Health(*gnasher), wounded) << "not before its first four seconds";
    StepFor(1);
    EXPECT_NEAR(Health(*gnasher), wounded + max * 0.05f, 0.01f);
    StepFor(4);
    EXPECT_NEAR(Health(*gnasher), wounded + max * 0.1f, 0.01f);
}

TEST_F(EliteAffixTest, AStonehideEliteTakesHalfTheDamageWhileItsHideIsHard) {
    const Ref<CombatUnit> hero = SpawnHero({1, 0, 1});
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {4, 0, 8}, {"Affix_Stonehide"});
    Hold(gnasher);
    // Hard from its third second for two, then every six seconds again.
    const struct {
        float At;
        float Damage;
    } cases[] = {{1, 20}, {3.5f, 10}, {6, 20}, {9.5f, 10}, {11.5f, 20}};
    float now = 0;
    for (const auto& c : cases) {
        StepFor(c.At - now);
        now = c.At;
        EXPECT_NEAR(HitFor(*gnasher, *hero, 20), c.Damage, 0.01f) << "at " << c.At << " s";
    }
}

TEST_F(EliteAffixTest, TheHerosResistanceTakesItsShareOffEachBlowAsAnElitesDoes) {
    const Ref<CombatUnit> hero = SpawnHero({1, 0, 1});
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {4, 0, 8}, {"Affix_Tough"});
    Hold(gnasher);
    EXPECT_NEAR(HitFor(*hero, *gnasher, 20), 20, 0.01f);
    hero->Stats()->ModifyStat(CoreUnitStat::ResistAll, AppliedStatMod::ModType::Add, 0.1f,
                              AppliedStatMod::ModSource::Ability);
    EXPECT_NEAR(HitFor(*hero, *gnasher, 20), 18, 0.01f) << "a stone skin's tenth";
}

TEST_F(EliteAffixTest, ARelentlessGnasherChargesFromAfarAndAPlainOneRuns) {
    const Ref<CombatUnit> hero = SpawnHero({2, 0, 1});
    const Ref<CombatUnit> relentless = SpawnElite("Gnasher", {1, 0, 8}, {"Affix_Relentless"});
    // The plain one comes from the other side: where a mob heads stands in the way of another's charge.
    const Ref<CombatUnit> plain = SpawnElite("Gnasher", {2, 0, -6}, {"Affix_Tough"});
    EXPECT_FLOAT_EQ(ActVarBehaviour::Get(*relentless->GetSceneObject())->GetVarFloat("Var_Charging"), 1);
    bool charged = false;
    bool plainCharged = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            charged = charged || relentless->GetSharedComponent<AITreeBehaviour>()->IsPlaying("Charge");
            plainCharged = plainCharged || plain->GetSharedComponent<AITreeBehaviour>()->IsPlaying("Charge");
            return charged && HeroHitsBy("Hit_GnasherBite") > 0;
        },
        10));
    EXPECT_FALSE(plainCharged);
}

TEST_F(EliteAffixTest, AVolleyingMirelingSpitsOneGlobMoreInEachFan) {
    const Ref<CombatUnit> hero = SpawnHero({2, 0, 1});
    const Ref<CombatUnit> plain = SpawnElite("Mireling", {1, 0, 7}, {"Affix_Tough"});
    const Ref<CombatUnit> volleying = SpawnElite("Mireling", {4, 0, 7}, {"Affix_Volleying"});
    ASSERT_TRUE(hero && plain && volleying);
    const auto vars = [](const Ref<CombatUnit>& mob) { return ActVarBehaviour::Get(*mob->GetSceneObject()); };
    EXPECT_FLOAT_EQ(vars(volleying)->GetVarFloat("Var_SpreadShots"), vars(plain)->GetVarFloat("Var_SpreadShots") + 1);
    // Each spits on its own; the most globs in flight at once from one fan is the fan's size.
    Hold(plain);
    int most = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            most = std::max(most, InFlight("Prj_MirelingLob"));
            return HeroHitsBy("Hit_MirelingSpit") > 0 && most > 0;
        },
        15));
    StepFor(0.2f);
    EXPECT_EQ(most, 4) << "a Mireling's three and one more";
}

TEST_F(EliteAffixTest, ASapperLaysABulbWhereItStandsThatBurstsUnderTheHero) {
    const Ref<CombatUnit> hero = SpawnHero({1, 0, 1});
    const Ref<CombatUnit> spitter = SpawnElite("Spitter", {4, 0, 8}, {"Affix_Sapper"});
    Hold(spitter);
    Ref<MinesPassive> layer;
    ASSERT_TRUE(StepUntil([&] { return spitter->Processor()->TryGetProcess(layer, true); }, 0.1f))
        << "the affix brings its mine layer";
    const auto mines = [&] {
        std::vector<Ref<SceneObject>> laid;
        for (const auto& cluster : layer->MineInstances())
            for (const Ref<SceneObject>& mine : cluster)
                if (mine) laid.push_back(mine);
        return laid;
    };
    ASSERT_TRUE(StepUntil([&] { return !mines().empty(); }, 3)) << "a second's stand lays a bulb";
    EXPECT_EQ(mines().size(), 1u) << "one bulb for one sapper affix";
    const Vector3 bulb = mines()[0]->GetTransform()->Position();
    EXPECT_LT(Core::Util::DistanceXZ(bulb, spitter->GetPosition()), 1.0f) << "where it stood";
    StepFor(2);
    EXPECT_EQ(mines().size(), 1u) << "never two side by side";
    test::SaveScreenshot("elite-sapper-bulb");

    // A trap waits for the room to be under way, which a run tells it.
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged,
                         BattleMessage::RoomStateChangedData{.State = RoomStates::Active, .Index = 1, .ID = "Room"});
    // She steps beside it: it wakes, shows where it will burst and hits her a second later.
    const float before = Health(*hero);
    hero->GetTransform()->SetPosition(bulb + Vector3{0.6f, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return HeroHitsBy("Hit_SpikeTrap") > 0; }, 3)) << "the bulb never burst";
    EXPECT_LT(Health(*hero), before);
}

TEST_F(EliteAffixTest, ASplashingSpittersShotsThatMeetAWallSplashBackAsThreeBeads) {
    // She stands by the right-hand wall, the Spitter across the room in line with her.
    const Ref<CombatUnit> hero = SpawnHero({4.4f, 0, 5});
    const Ref<CombatUnit> spitter = SpawnElite("Spitter", {0.5f, 0, 5}, {"Affix_Splashing"});
    ASSERT_TRUE(hero && spitter);
    // Once the glob is on its way she steps aside, and it flies on into the wall.
    ASSERT_TRUE(StepUntil([&] { return InFlight("Prj_SpitterShot") > 0; }, 10)) << "it never spat";
    Hold(spitter);
    hero->GetTransform()->SetPosition({2, 0, 1});
    int most = 0;
    bool shot = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            most = std::max(most, InFlight("Prj_EliteSplash"));
            if (most == 3 && !shot) {
                StepFor(0.1f);
                test::SaveScreenshot("elite-splashing");
                shot = true;
            }
            return InFlight("Prj_SpitterShot") == 0 && most > 0 && InFlight("Prj_EliteSplash") == 0;
        },
        6))
        << "splashes: " << most;
    EXPECT_EQ(most, 3);
    EXPECT_EQ(InFlight("Prj_SpitterShot"), 0);
}

TEST_F(EliteAffixTest, AQuakingEliteWarnsWithDustAndThenHeavesUnderWhoeverStaysNear) {
    const Ref<CombatUnit> hero = SpawnHero({2, 0, 2});
    const Ref<CombatUnit> gnasher = SpawnElite("Gnasher", {2, 0, 3.5f}, {"Affix_Quaking"});
    Hold(gnasher);
    Ref<SOAdditiveActTree> quake;
    ASSERT_TRUE(StepUntil([&] { return gnasher->Processor()->TryGetProcess(quake, true); }, 0.1f))
        << "its own act graph runs over its others";
    const auto dust = [] { return Playing("FX_BurrowDust"); };
    StepFor(3.8f);
    EXPECT_EQ(dust(), 0) << "four seconds of rumbling first";
    EXPECT_EQ(HeroHitsBy("Hit_EliteQuake"), 0);
    ASSERT_TRUE(StepUntil([&] { return dust() > 0; }, 1)) << "the dust that warns of the heave";
    test::SaveScreenshot("elite-quaking-warning");
    EXPECT_EQ(HeroHitsBy("Hit_EliteQuake"), 0) << "the warning comes before the hit";
    ASSERT_TRUE(StepUntil([&] { return HeroHitsBy("Hit_EliteQuake") > 0; }, 1.5f)) << "the heave";
    // She steps well away; the next heave, five seconds on, misses her.
    hero->GetTransform()->SetPosition({2, 0, -1.5f});
    StepFor(5.5f);
    EXPECT_EQ(HeroHitsBy("Hit_EliteQuake"), 1);
}

} // namespace
