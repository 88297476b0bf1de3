#include <algorithm>
#include <map>
#include <set>

#include "act/runtime/act_sequence_controller.h"
#include "act/runtime/act_sequencer.h"
#include "act/variables/act_var_behaviour.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement/enemy_move_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/unit_data.h"
#include "combat/units/unit_move.h"
#include "content/bundles/content_abm.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/reflect/enum.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/game_util.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"
#include "support/combat_arena.h"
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

/// One mob of the chapters against a hero who stands still, in a glade of the wood with two pools. The Mirewick is not
/// among them: it hurts only through the traps that it sows, which wake in a room in play.
struct Beast {
    const char* Id;
    Vector3 Place;
    std::set<States> Moves;
};

class BestiaryTest : public EngineTest, public testing::WithParamInterface<Beast> {
protected:
    BestiaryTest() {
        test::LoadStarterTables();
        test::StartContent();
        m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        test::BuildStage({2, 12, -3}, {2, 0, 5});
        // Its pools lie at x -4 to -3 and z 1 to 3, and at x 3 to 4 and z 4 to 6.
        EXPECT_TRUE(m_Room.Build(test::TestRoom::Layout("RoomLayout_Chapter02_A")));
        m_Loader = Director::GetOrCreate<UnitLoader>();
        m_Loader->StartLoadingUnits({GetParam().Id});
        EXPECT_TRUE(StepUntil([&] { return m_Loader->IsSetupComplete(); }));
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, [this](HitInstance& hit) {
            if (hit.Taker() && hit.Taker()->GetTeam() == Team::TeamA && hit.Giver()) {
                m_HeroHitBy.push_back(hit.Giver()->GetID());
            }
        });
    }

    ~BestiaryTest() override {
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList())) unit->DestroyImmediate();
        m_Loader->UnloadAll();
    }

    Ref<CombatUnit> SpawnHero(Vector3 position) {
        const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(2000)}};
        const Ref<BundleUnitHandle> handle =
            ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
        if (!StepUntil([&] { return handle->IsDone(); })) return nullptr;
        m_Handles.push_back(handle);
        return m_Units->Spawn(*handle, position, engine::Euler(0, 0, 0), Team::TeamA);
    }

    test::TestRoom m_Room;
    Ref<CombatUnitManager> m_Units;
    Ref<UnitLoader> m_Loader;
    std::vector<Ref<BundleUnitHandle>> m_Handles;
    std::vector<int> m_HeroHitBy;
};

TEST_P(BestiaryTest, MovesInItsOwnWaysAndHurtsTheHero) {
    // Without a run a shot flies only over positive x and z, so the two stand there.
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 9});
    const Ref<CombatUnit> mob = m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place,
                                               engine::Euler(0, 180, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob && mob->MoveState());
    std::set<States> seen;
    bool shot = false;
    const auto hurt = [&] { return std::ranges::count(m_HeroHitBy, mob->GetID()) > 0; };
    // Every way it moves shows within a few of its attacks.
    ASSERT_TRUE(StepUntil(
        [&] {
            seen.insert(mob->MoveState()->CurrentState());
            if (hurt() && !shot) {
                test::SaveScreenshot(Concat("bestiary-", GetParam().Id));
                shot = true;
            }
            return hurt() && std::ranges::includes(seen, GetParam().Moves);
        },
        25))
        << "hurt the hero: " << hurt() << "; moved as " << [&] {
               std::string names;
               for (const States state : seen) names += std::string(EnumName(state)) + " ";
               return names;
           }();
    EXPECT_FALSE(mob->GetHealth()->IsDead());
    EXPECT_LT(hero->GetHealth()->GetCurrentHealth(), hero->GetHealth()->GetMaxHealth());
}

// A Cinderseer's death lets out a Wisp beside it, which the loader brought with the Cinderseer for its "SpawnEnemy"
// stat, and which fights on for the room.
class HatchingBeastTest : public BestiaryTest {};

TEST_P(HatchingBeastTest, ADyingCinderseerLetsOutAWisp) {
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 9});
    const Ref<CombatUnit> mob = m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place,
                                               engine::Euler(0, 180, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob);
    ASSERT_TRUE(m_Loader->GetUnitHandle("Wisp")) << "loaded beside the Cinderseer";
    Step();
    HitInstance::Apply(HitContext(*hero), *mob,
                       test::CombatArena::MakeHit("Blow", {test::CombatArena::MakeEffect("Blow", -1000)}),
                       HitLocation());
    const auto wisps = [&] {
        return std::ranges::count_if(m_Units->GetUnitList(), [](const Ref<CombatUnit>& unit) {
            return unit->GetTeam() == Team::TeamB && unit->Name().find("Wisp") != std::string::npos &&
                   !unit->GetHealth()->IsDead();
        });
    };
    ASSERT_TRUE(StepUntil([&] { return wisps() > 0; }, 2));
    EXPECT_EQ(wisps(), 1);
    EXPECT_TRUE(mob->GetHealth()->IsDead());
}

// A mob under water or under the floor cannot be hit, so nothing may aim at it there: the hero's aim leaves it as it
// goes under and takes it again once it is up, and she shoots at nothing that her shots cannot reach.
class HiddenBeastTest : public BestiaryTest {};

TEST_P(HiddenBeastTest, NothingAimsAtItWhileItCannotBeHit) {
    const std::set<States> hidden{States::Diving, States::Burrowing};
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 9});
    const Ref<CombatUnit> mob = m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place,
                                               engine::Euler(0, 180, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob && mob->MoveState());
    int hiddenFrames = 0;
    int aimedWhileUp = 0;
    int aimedWhileHidden = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool under = hidden.contains(mob->MoveState()->CurrentState());
            const bool aimed = hero->GetTarget() && hero->GetTarget()->GetID() == mob->GetID();
            hiddenFrames += under ? 1 : 0;
            aimedWhileHidden += under && aimed ? 1 : 0;
            aimedWhileUp += !under && aimed ? 1 : 0;
            if (under) EXPECT_FALSE(GameUtil::IsValidTarget(*mob));
            return hiddenFrames >= 10 && aimedWhileUp > 30 && !hidden.contains(mob->MoveState()->CurrentState());
        },
        25))
        << "frames under: " << hiddenFrames << ", aimed at while up: " << aimedWhileUp;
    EXPECT_EQ(aimedWhileHidden, 0);
}

INSTANTIATE_TEST_SUITE_P(Chapters, BestiaryTest,
                         testing::Values(Beast{"Skitter", {3, 0, 2}, {States::Flying}},
                                         Beast{"Bogleaper", {3, 0, 1}, {States::Grounded, States::Jumping}},
                                         Beast{"Mireling", {4, 0, 5}, {States::Swimming, States::Diving}},
                                         Beast{"Delver", {2, 0, 1}, {States::Grounded, States::Burrowing}},
                                         Beast{"Wisp", {2, 0, 2}, {States::Flying}},
                                         Beast{"Bogmother", {2, 0, 1}, {States::Grounded, States::Jumping}},
                                         Beast{"Magmaw", {2, 0, 1}, {States::Grounded, States::Burrowing}},
                                         Beast{"Puffcap", {3, 0, 2}, {States::Grounded}},
                                         Beast{"Cinderseer", {3, 0, 2}, {States::Grounded}}),
                         [](const auto& info) { return std::string(info.param.Id); });

INSTANTIATE_TEST_SUITE_P(Chapters, HiddenBeastTest,
                         testing::Values(Beast{"Mireling", {4, 0, 5}, {States::Swimming, States::Diving}},
                                         Beast{"Delver", {2, 0, 1}, {States::Grounded, States::Burrowing}},
                                         Beast{"Magmaw", {2, 0, 1}, {States::Grounded, States::Burrowing}}),
                         [](const auto& info) { return std::string(info.param.Id); });

// A Delver rushes from afar under a hero and a step past her; she steps into its tunnel ahead of it and stands
// there. It may not push on against her under the floor for good: it comes up where she stops it, and bites.
class TunnellingBeastTest : public BestiaryTest {};

TEST_P(TunnellingBeastTest, ComesUpAndBitesWhenTheHeroStepsIntoItsTunnel) {
    // Between the two pools, so that nothing but the hero stands in its way.
    const Ref<CombatUnit> hero = SpawnHero({1, 0, 9});
    const Ref<CombatUnit> mob =
        m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place, engine::Euler(0, 0, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob && mob->MoveState());
    const auto under = [&] { return mob->MoveState()->CurrentState() == States::Burrowing; };
    ASSERT_TRUE(StepUntil([&] { return under() && mob->IsMoving() && mob->GetPosition().z > 3; }, 5));
    const Vector3 ahead{1, 0, mob->GetPosition().z + 1.5f};
    hero->GetTransform()->SetPosition(ahead);
    EXPECT_TRUE(StepUntil([&] { return !under(); }, 3)) << "still under, at z " << mob->GetPosition().z;
    EXPECT_TRUE(StepUntil([&] { return std::ranges::count(m_HeroHitBy, mob->GetID()) > 0; }, 10)) << "no bite";
    EXPECT_LT(Core::Util::DistanceXZ(hero->GetPosition(), ahead), 0.1f) << "she has stood still";
}

INSTANTIATE_TEST_SUITE_P(Chapter3, TunnellingBeastTest,
                         testing::Values(Beast{"Delver", {1, 0, 1}, {States::Grounded, States::Burrowing}}),
                         [](const auto& info) { return std::string(info.param.Id); });

// A lob flies at most its "Max Distance": from a little farther off it comes down just short of the hero's centre,
// at her feet, under the round foot of her hit box. It hurts her as it lands there, before its own fuse bursts it.
struct Lob {
    const char* Shot;
    const char* Hit;
    float MaxDistance;
    float Fuse;
};

class LobbingBeastTest : public BestiaryTest {
protected:
    static Lob Of(std::string_view id) {
        return id == "Puffcap" ? Lob{"Prj_PuffSpore", "Hit_PuffSpore", 9, 3}
                               : Lob{"Prj_MirelingLob", "Hit_MirelingSpit", 11, 2.5f};
    }
};

TEST_P(LobbingBeastTest, ALobThatComesDownAtAStillHerosFeetHurtsHerAsItLands) {
    const Lob lob = Of(GetParam().Id);
    const Vector3 at{0.2f, 0, 12};
    const Ref<CombatUnit> hero = SpawnHero(at);
    const Ref<CombatUnit> mob =
        m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place, engine::Euler(0, 0, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob);
    // It throws nothing of its own meanwhile.
    mob->GetSharedComponent<AITreeBehaviour>()->GetTreeActiveHandle("test");
    Step();
    // From aslant, as a mob at the edge of its range in a room threw it.
    const Vector3 way = engine::Normalized(Vector3{-0.4f, 0, 0.92f});
    const Vector3 from = at - way * (lob.MaxDistance + 0.13f) + Vector3{0, 0.6f, 0};
    const Ref<Projectile2> shot =
        Projectile2::Create(test::LoadStarterAsset<SceneObject>(lob.Shot)->GetComponent<Projectile2>(),
                            ProjectileContext(*mob), nullptr, way, from, test::LoadStarterAsset<SOHit>(lob.Hit), hero);
    ASSERT_TRUE(shot);
    const auto hurt = [&] { return std::ranges::count(m_HeroHitBy, mob->GetID()) > 0; };
    EXPECT_TRUE(StepUntil(hurt, lob.Fuse - 0.2f))
        << "it lay " << Core::Util::DistanceXZ(shot->GetTransform()->Position(), at) << " from her centre";
    EXPECT_EQ(std::ranges::count(m_HeroHitBy, mob->GetID()), 1);
}

INSTANTIATE_TEST_SUITE_P(Chapters, LobbingBeastTest,
                         testing::Values(Beast{"Puffcap", {2, 0, 8}, {}}, Beast{"Mireling", {2, 0, 8}, {}}),
                         [](const auto& info) { return std::string(info.param.Id); });

// The three chapters' bosses against a hero who stands still: each wound past two thirds and one third of its health
// brings its tell and its next phase.
class BossPhaseTest : public BestiaryTest {
protected:
    // The tells slow time for a moment.
    BossPhaseTest() { test::BuildObject("{ TimeScaleManager: {} }"); }
};

TEST_P(BossPhaseTest, EachThirdOfItsHealthBringsItsNextPhase) {
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 9});
    const Ref<CombatUnit> boss = m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place,
                                                engine::Euler(0, 180, 0), Team::TeamB);
    ASSERT_TRUE(hero && boss);
    const Ref<ActVarBehaviour> vars = ActVarBehaviour::Get(*boss->GetSceneObject());
    ASSERT_TRUE(vars);
    const std::string phase = Concat("Var_", GetParam().Id, "Phase");
    const auto woundTo = [&](float share) {
        float change = 0;
        const auto& health = boss->GetHealth();
        health->HealthChanged(-(health->GetCurrentHealth() - health->GetMaxHealth() * share), false, change, nullptr);
    };
    const auto foes = [&] {
        return std::ranges::count_if(m_Units->GetUnitList(), [](const Ref<CombatUnit>& unit) {
            return unit && unit->GetTeam() == Team::TeamB && !unit->GetHealth()->IsDead();
        });
    };
    const bool bogmother = std::string_view(GetParam().Id) == "Bogmother";
    if (bogmother) EXPECT_FLOAT_EQ(vars->GetVarFloat("Var_SpreadShots"), 4) << "five globs at full strength";

    woundTo(0.6f);
    ASSERT_TRUE(StepUntil([&] { return vars->GetVarValue(phase) == 1; }, 5)) << "the first tell";
    if (bogmother) {
        EXPECT_TRUE(StepUntil([&] { return vars->GetVarFloat("Var_SpreadShots") >= 7.99f; }, 3))
            << "the croak spreads the fan to nine globs";
    }

    woundTo(0.3f);
    ASSERT_TRUE(StepUntil([&] { return vars->GetVarValue(phase) == 2; }, 8)) << "the second tell";
    if (std::string_view(GetParam().Id) != "Magmaw") {
        EXPECT_TRUE(StepUntil([&] { return foes() == 3; }, 4)) << "two of its brood answer the call";
    } else {
        Ref<SOAdditiveActTree> molten;
        EXPECT_TRUE(StepUntil([&] { return boss->Processor()->TryGetProcess(molten, true); }, 4))
            << "the eruption wakes its molten core";
        EXPECT_EQ(foes(), 1);
    }
    EXPECT_FALSE(boss->GetHealth()->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossPhaseTest,
                         testing::Values(Beast{"Grimhorn", {2, 0, 1}, {}}, Beast{"Bogmother", {2, 0, 1}, {}},
                                         Beast{"Magmaw", {2, 0, 1}, {}}),
                         [](const auto& info) { return std::string(info.param.Id); });

INSTANTIATE_TEST_SUITE_P(Chapter3, HatchingBeastTest, testing::Values(Beast{"Cinderseer", {3, 0, 2}, {}}),
                         [](const auto& info) { return std::string(info.param.Id); });

// A move node under a node that waits a while (a Skitter's flit as it recovers, a Wisp's drift as it rests): the move
// that it asks for keeps both playing until the mob is there, however short the wait, so the wait's end never cuts the
// move short.
class NestedMoveTest : public BestiaryTest {
protected:
    static std::string Leaf(const CombatUnit& mob) {
        const Ref<ActSequencer>& root = mob.GetSharedComponent<AITreeBehaviour>()->GetController()->GetSequencer();
        return root && root->IsPlaying() ? std::string(root->GetLeafSequencer()->GetNode()->GetName()) : std::string();
    }
};

TEST_P(NestedMoveTest, ItsMovesRunToTheirEndsPastTheWait) {
    const std::map<std::string, std::string> children = {{"Skitter", "Flit"}, {"Wisp", "Drift"}};
    const std::string child = children.at(GetParam().Id);
    const Ref<CombatUnit> hero = SpawnHero({3, 0, 9});
    const Ref<CombatUnit> mob = m_Units->Spawn(*m_Loader->GetUnitHandle(GetParam().Id), GetParam().Place,
                                               engine::Euler(0, 180, 0), Team::TeamB);
    ASSERT_TRUE(hero && mob);
    std::string last;
    Ref<UnitMove> move;
    Vector3 from;
    int moves = 0;
    std::vector<float> shortOfEnd;
    std::vector<float> lengths;
    ASSERT_TRUE(StepUntil(
        [&] {
            const std::string leaf = Leaf(*mob);
            if (leaf == child && mob->GetReservedMove()) {
                if (!move) from = mob->GetPosition();
                move = mob->GetReservedMove();
            }
            if (last == child && leaf != child && move) {
                shortOfEnd.push_back(Core::Util::DistanceXZ(mob->GetPosition(), move->GetEndPos3()));
                lengths.push_back(Core::Util::DistanceXZ(from, move->GetEndPos3()));
                move = nullptr;
                ++moves;
            }
            last = leaf;
            return moves >= 3;
        },
        40))
        << "moves of " << child << ": " << moves;
    for (size_t i = 0; i < shortOfEnd.size(); ++i) {
        EXPECT_LT(shortOfEnd[i], EnemyMoveBehaviour::END_REACHED_TOLERANCE + 0.1f) << "move " << i;
        EXPECT_GT(lengths[i], 1.0f) << "move " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Chapters2And3, NestedMoveTest,
                         testing::Values(Beast{"Skitter", {3, 0, 2}, {}}, Beast{"Wisp", {2, 0, 2}, {}}),
                         [](const auto& info) { return std::string(info.param.Id); });

} // namespace
