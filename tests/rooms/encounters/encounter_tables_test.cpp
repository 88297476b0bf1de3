/*
 * Checks the tables and rules that decide what a room spawns and what it may cost. The fixture
 * loads a small set of in-memory sheets before each test, and most expected numbers follow from
 * the costs, weights and limits in them. The tests go from the sheet rows to room types and layout
 * budgets, then to the split of a wave's budget among roles and the choice of mobs, and end with a
 * whole encounter rolled from a seed. Changing a number in the shared sheets therefore shifts
 * expectations in several tests at once.
 */
#include <optional>
#include <string>
#include <vector>

#include "combat/enemies/mob_data.h"
#include "engine/scene/scene_object.h"
#include "rooms/encounters/applied_encounter.h"
#include "rooms/encounters/encounter_data.h"
#include "rooms/encounters/encounter_director.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/encounters/room_validation_utility.h"
#include "rooms/encounters/wave_ability_selection.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/spawners/room_item_spawner_mob_role.h"
#include "rooms/spawners/so_spawner_mob_role.h"
#include "run/seed_director.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using Type = RoomData::RoomTypeEnum;
using Layout = RoomSettings::LayoutTypeEnum;

/// Mobs of encounter costs 3, 5 and 2, and encounters, waves and budgets over them.
test::SheetTexts Sheets() {
    // Mixed costs 14, above both encounter limits of 10 and 12, so it can trigger either report.
    // North has two rows and South one, which separates taking a maximum within a spawner from
    // adding across spawners. Room_None leaves its encounter cell empty on purpose.
    return {
        {"MobData",
         "ID,UnitPrefab,ModelPrefab,Property1,Property2,Property3,EncounterCost\n"
         "Three,Mob,M,Mob,Melee,Focuser,3\nFive,Mob,M,Mob,Ranged,Focuser,5\nTwo,Mob,M,Mob,Boss,Focuser,2\n"
         "Plain,Mob,M,Mob,Focuser,,1"},
        {"MobStatData", "ID,HP,Rank\nThree,10,1\nFive,10,1\nTwo,10,1\nPlain,10,1"},
        {"EncounterData",
         "ID,EncounterID,SpawnerID,EnemyID,Weight,Max\n"
         "E1,Mixed,North,Three,1.0,2\nE2,Mixed,North,Five,3.0,1\nE3,Mixed,South,Two,1.0,4\n"
         "E4,Small,North,Plain,1.0,1"},
        {"WaveData", "ID,WaveID,EncounterID\nW1,Waves,Small\nW2,Waves,Mixed"},
        {"RoomLegacyData", "ID,RoomLayoutID,EncounterID\nRoom_Waves,L,Waves\nRoom_One,L,Mixed\nRoom_None,L,"},
        {"GlobalTunableData",
         "ID,Value\nMaxEncounterCost,10\nMaxEncounterCost_WaveSingle,12\nMaxRoomCost_Normal,60\n"
         "MaxRoomCost_Wave,40"},
    };
}

class EncounterTablesTest : public EngineTest {
protected:
    // Runs before each test, so a test that loads other tables does not disturb the next one.
    void SetUp() override { test::LoadTables(Sheets()); }

    // Fills only the first of the three property lists. An empty list is fine where the role
    // serves just as a key and no mob is scored against it.
    static Ref<SOSpawnerMobRole> PropertyRole(std::string name, std::vector<UnitProperty> all) {
        const auto role = New<SOSpawnerMobRoleByProperty>();
        role->SetName(std::move(name));
        role->SetProperties(std::move(all), {}, {});
        return role;
    }
    // Makes one wave per entry in percents, so the length of the list decides whether the
    // encounter counts as having several waves.
    static EncounterSettings::Encounter Encounter(std::vector<float> percents, int waveTime = 0) {
        EncounterSettings::Encounter encounter;
        encounter.m_WaveTime = waveTime;
        for (const float percent : percents) encounter.m_Waves.push_back({.m_PercentBudget = percent});
        return encounter;
    }
};

TEST_F(EncounterTablesTest, AnEncounterCostsTheDearestRowOfEachSpawnerID) {
    EXPECT_FLOAT_EQ(EncounterDataDB::GetCollection("Mixed")->CalculateCost(), 14) << "max(3 x 2, 5 x 1) + 2 x 4";
    const auto waves = Cast<RoomLegacyData>(RoomDB::Get("Room_Waves"));
    ASSERT_TRUE(waves);
    EXPECT_TRUE(waves->HasWaves());
    // Waves points to two WaveData rows, Small and Mixed, giving two collections. Their rows
    // together are 1 + 3 = 4 encounters.
    EXPECT_EQ(waves->GetEncounterCollections().size(), 2u);
    EXPECT_EQ(waves->GetEncounters().size(), 4u);
    const auto one = Cast<RoomLegacyData>(RoomDB::Get("Room_One"));
    EXPECT_FALSE(one->HasWaves());
    EXPECT_EQ(one->GetEncounterCollections().size(), 1u);
    EXPECT_TRUE(Cast<RoomLegacyData>(RoomDB::Get("Room_None"))->GetEncounterCollections().empty());
}

TEST_F(EncounterTablesTest, ARoomsTypeFollowsItsLayoutItsWavesAndItsPlaceInTheRun) {
    struct Case {
        const char* room;
        Layout layout;
        int waves;
        int index;
        Type type;
        bool hasMobs;
    };
    // With three rooms in the run, a boss layout at index 0 is a mini boss and at index 2, the
    // last, a boss. Boss and hazard layouts keep their type even with two waves. When a legacy row
    // is given, its own waves decide: Room_One stays Normal over a two-wave layout, and Room_Waves
    // is Wave over a one-wave layout.
    const Case cases[] = {
        {"", Layout::Boss, 1, 0, Type::MiniBoss, false},
        {"", Layout::Boss, 1, 2, Type::Boss, false},
        {"", Layout::Boss, 2, 2, Type::Boss, false},
        {"", Layout::Hazard, 2, 0, Type::Hazard, false},
        {"", Layout::Normal, 2, 0, Type::Wave, false},
        {"", Layout::Normal, 1, 0, Type::Normal, false},
        {"Room_Waves", Layout::Normal, 1, 0, Type::Wave, true},
        {"Room_One", Layout::Normal, 2, 0, Type::Normal, true},
        {"Room_None", Layout::Normal, 1, 0, Type::Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " " << static_cast<int>(c.layout) << " " << c.waves << " "
                                        << c.index);
        const auto layout = New<RoomLayoutData>();
        layout->Settings().m_LayoutType = c.layout;
        // The vector arguments are count and value: c.waves shares of 1 each, so 2 gives a
        // two-wave encounter.
        layout->GetEncounterSettings().m_Encounters.push_back(Encounter(std::vector<float>(c.waves, 1)));
        // An empty name means no legacy row at all, which differs from Room_None, a row that
        // exists but has no encounter.
        const Ref<IRoomData> row = *c.room ? RoomDB::Get(c.room) : nullptr;
        const RoomProperties properties(row, *layout, c.index, 3);
        EXPECT_EQ(properties.RoomType(), c.type);
        EXPECT_EQ(properties.HasMobs(), c.hasMobs);
    }
}

TEST_F(EncounterTablesTest, ALayoutMayCostExactlyItsBudgetButNotATenthMore) {
    const auto layout = New<RoomLayoutData>();
    layout->SetName("L");
    // Two items of 30 add up to exactly 60, the MaxRoomCost_Normal limit, so the comparison has to
    // let equality pass.
    for (const char* cost : {"30", "30"}) {
        const auto entry = New<Rooms::RoomItemDataRef>();
        const auto item = test::BuildObject(Concat("{ RoomItemFloor: { Cost: ", cost, " } }"));
        entry->SetPrefab(item->GetComponent<Rooms::RoomItem>());
        layout->RoomItemsRefs().push_back(entry);
    }
    float cost = 0;
    int budget = 0;
    std::optional<std::string> error;
    EXPECT_TRUE(Rooms::RoomValidationUtility::Validate(layout.Get(), cost, budget, error));
    EXPECT_EQ(budget, 60);
    EXPECT_FALSE(error);

    // Adds 0.1 to the same layout for a total of 60.1. The message shows one decimal, so this is
    // about the smallest excess that still reads as one.
    const auto extra = New<Rooms::RoomItemDataRef>();
    extra->SetPrefab(test::BuildObject("{ RoomItemFloor: { Cost: 0.1 } }")->GetComponent<Rooms::RoomItem>());
    layout->RoomItemsRefs().push_back(extra);
    EXPECT_FALSE(Rooms::RoomValidationUtility::Validate(layout.Get(), cost, budget, error));
    EXPECT_EQ(error, "Layout 'L' has total Room Items Cost (60.1) which exceeds Budget (60.0)");

    // Two waves switch the limit from MaxRoomCost_Normal, 60, to MaxRoomCost_Wave, 40. Only the
    // budget is checked here, as the items already exceeded the larger one.
    layout->GetEncounterSettings().m_Encounters.push_back(Encounter({1, 1}));
    Rooms::RoomValidationUtility::Validate(layout.Get(), cost, budget, error);
    EXPECT_EQ(budget, 40) << "a layout with waves has the smaller budget";
}

TEST_F(EncounterTablesTest, ALegacyRollTakesTheFirstRowWhoseRunningWeightExceedsTheDraw) {
    const auto rows = EncounterDataDB::GetCollection("Mixed")->List();
    // Relies on the collection keeping sheet order: the first two rows are E1 with weight 1 and E2
    // with weight 3, both for North.
    const std::vector<Ref<EncounterData>> north{rows[0], rows[1]};
    // The running weights are 1 and 4. A draw of 1 does not fall below the first sum, so it goes
    // to E2, and a draw of 4 reaches the total and yields no row.
    const std::pair<float, const char*> cases[] = {{0, "E1"}, {0.99f, "E1"}, {1, "E2"}, {3.99f, "E2"}, {4, ""}};
    for (const auto& [draw, expected] : cases) {
        const auto row = EncounterControllerFromLegacyData::ChooseByWeight(north, draw);
        EXPECT_EQ(row ? row->ID() : "", expected) << draw;
    }
}

TEST_F(EncounterTablesTest, AWavesBudgetIsItsShareOfTheTunableScaledByTheRoom) {
    const std::vector<Ref<MobData>> mobs = MobDB::GetValues();
    // The product is 1.5 and the budget 1, so fractions are dropped and not rounded up. The next
    // case gives 0.5 and ends at 0.
    EXPECT_EQ(AppliedWave::Create(Encounter({0.3f}), 0, mobs, {}, 0.5f)->Budget, 1) << "0.5 x 10 x 0.3";
    EXPECT_EQ(AppliedWave::Create(Encounter({0.1f}), 0, mobs, {}, 0.5f)->Budget, 0);
    // Two waves make the limit 12 instead of 10. Index 1 selects the second share, so 1 x 12 x 1 =
    // 12, where the first share would give 6.
    EXPECT_EQ(AppliedWave::Create(Encounter({0.5f, 1}), 1, mobs, {}, 1)->Budget, 12) << "a wave of several";
}

TEST_F(EncounterTablesTest, RolesShareTheWaveBudgetEvenlyUnlessOverridden) {
    struct Case {
        std::vector<std::optional<float>> overrides;
        std::vector<float> weights;
        std::vector<int> budgets;
        int unused;
    };
    // Roles without an override split what the overrides leave: 0.5 leaves 0.25 for each of two.
    // Overrides of 0.8 and 0.4 sum to 1.2, so they are scaled to 2/3 and 1/3 and the third role
    // gets nothing. Budgets are cut to whole numbers, but a small nonzero weight still gets 1:
    // 0.01 x 10 is 0.1, yet the role receives 1.
    const Case cases[] = {
        {{std::nullopt, std::nullopt, std::nullopt}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, {3, 3, 3}, 1},
        {{0.5f, std::nullopt, std::nullopt}, {0.5f, 0.25f, 0.25f}, {5, 2, 2}, 1},
        {{0.8f, 0.4f, std::nullopt}, {2 / 3.0f, 1 / 3.0f, 0}, {6, 3, 0}, 1},
        {{0.01f, std::nullopt, std::nullopt}, {0.01f, 0.495f, 0.495f}, {1, 4, 4}, 1},
    };
    for (const Case& c : cases) {
        const auto wave = New<AppliedWave>();
        wave->Budget = 10;
        std::vector<Ref<SOSpawnerMobRole>> roles;
        for (size_t i = 0; i < c.overrides.size(); ++i) {
            roles.push_back(PropertyRole(std::string(1, static_cast<char>('A' + i)), {}));
            // Indexing by the role handle creates the entry. The roles vector keeps the same
            // handles so the results can be looked up after normalizing.
            AppliedRole& applied = wave->Roles[roles.back()];
            applied.WeightOverride = c.overrides[i];
            applied.Spawners.resize(1);
        }
        // Needs Budget, the overrides and the spawners in place first, because it fills in the
        // weights, the role budgets and the unused rest in one call.
        wave->NormalizeWeights();
        for (size_t i = 0; i < roles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(wave->Roles[roles[i]].NormalizedWeight, c.weights[i], 1e-5f);
            EXPECT_EQ(wave->Roles[roles[i]].Budget, c.budgets[i]);
        }
        EXPECT_EQ(wave->UnusedBudget, c.unused);
    }
}

TEST_F(EncounterTablesTest, RolesScoreMobsByPropertyPreferenceAndSet) {
    const auto mob = PropertyRole("Mob", {UnitProperty::Mob});
    const auto melee = PropertyRole("Melee", {UnitProperty::Melee});
    const auto ranged = PropertyRole("Ranged", {UnitProperty::Ranged});
    const auto boss = PropertyRole("Boss", {UnitProperty::Boss});
    const auto preferred = New<SOSpawnerMobRolePreferred>();
    // The order of the list is the ranking: with three preferences, a match on the first scores 4,
    // the second 3 and the third 2, while a mob that only meets the base role scores 1.
    preferred->SetRoles(mob, {melee, ranged, boss});
    const auto set = New<SOSpawnerMobRoleSet>();
    set->SetRoles({mob}, {preferred}, {boss});
    const auto onlyNot = New<SOSpawnerMobRoleSet>();
    onlyNot->SetRoles({}, {}, {boss});
    const auto loop = New<SOSpawnerMobRoleSet>();
    // The set contains itself, so scoring it would recurse without end unless the cycle is
    // detected.
    loop->SetRoles({loop}, {}, {});

    // Columns are the preferred role, the set, the refusal-only set and the plain role. Two scores
    // 2 as a preference but 0 in the set, since being a boss is refused there.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"Three", {4, 4, 0, 1}}, {"Five", {3, 3, 0, 1}}, {"Two", {2, 0, 0, 1}}, {"Plain", {1, 1, 0, 1}}};
    for (const auto& [id, scores] : cases) {
        SCOPED_TRACE(id);
        const MobData& row = *MobDB::Get(id);
        EXPECT_EQ(preferred->CanSpawn(row, 0), scores[0]);
        EXPECT_EQ(set->CanSpawn(row, 0), scores[1]);
        EXPECT_EQ(onlyNot->CanSpawn(row, 0), scores[2]) << "a set of nothing but refusals accepts nothing";
        EXPECT_EQ(mob->CanSpawn(row, 0), scores[3]);
    }
    EXPECT_THROW(loop->CanSpawn(*MobDB::Get("Plain"), 0), std::exception) << "a role that contains itself";
}

TEST_F(EncounterTablesTest, AChoiceOfRolesSkipsThoseThatFitNoMob) {
    const std::vector<Ref<MobData>> mobs{MobDB::Get("Three")};
    const auto melee = PropertyRole("Melee", {UnitProperty::Melee});
    const auto ranged = PropertyRole("Ranged", {UnitProperty::Ranged});
    const MobRoleChoiceContext context{.MobSet = mobs, .WaveIndex = 0};
    Ref<SOSpawnerMobRole> chosen;
    EXPECT_FALSE(ChooseRoleExtensions::TryChoose(MobRoleChoice::FirstValid, {nullptr, melee}, context, chosen))
        << "an empty entry ends a first-valid walk";
    // The result must hold on repeated draws: if the unfit role were not filtered out, an even
    // pick would hit melee eight times in a row only once in 256 runs.
    for (int draw = 0; draw < 8; ++draw) {
        ASSERT_TRUE(ChooseRoleExtensions::TryChoose(MobRoleChoice::Randomly, {ranged, melee}, context, chosen));
        EXPECT_EQ(chosen, melee);
    }
    const auto chooser = New<SOSpawnerMobRoleChooser>();
    chooser->SetRoles(MobRoleChoice::FirstValid, {ranged, melee});
    EXPECT_TRUE(chooser->TryChoose(context, chosen));
    EXPECT_EQ(chosen, melee) << "a chooser stands for the role it picks";
}

TEST_F(EncounterTablesTest, ASpawnerWaitsForItsSpawnEffectOnlyInARoomOfSeveralWaves) {
    const auto spawner = engine::SceneObject::Create("Spawner")->AddComponent<Rooms::RoomItemSpawnerMobRole>();
    // No mob is assigned for wave 0, yet the spawner must still report once, so the callback
    // receives a report even when there is nothing to spawn.
    spawner->AssignMobToWave(nullptr, 0);
    for (const int totalWaves : {1, 2}) {
        SCOPED_TRACE(totalWaves);
        int reports = 0;
        spawner->StartWaveSpawn([&](const Ref<CombatUnit>&) { ++reports; }, Team::TeamB, 0, totalWaves);
        EXPECT_EQ(reports, totalWaves == 1 ? 1 : 0);
        // Steps just past the one-second delay. With a single wave it also shows that the
        // immediate report is not followed by a second one.
        StepFor(1.1f);
        EXPECT_EQ(reports, 1) << "the delay is a second";
    }
}

TEST_F(EncounterTablesTest, AbilityOffersAreFoundByWaveInIncreasingOrder) {
    // Row order matters within a group: B3 precedes B1, so the wave falls from 3 to 1 and B1 is
    // the row named. The lookups below use these same rows, as the shared sheets have no such
    // table.
    EXPECT_EQ(test::ValidateTables({{"WaveAbilitySelectionGroupData",
                                     "ID,WaveAbilitySelectionGroupID,Wave\nA1,Ordered,1\nA3,Ordered,3\nB3,Backwards,3\n"
                                     "B1,Backwards,1\nC,NoWave,"}}),
              "WaveAbilitySelectionGroupData: [AbilitySelectionPopupGroupDB] Group Backwards row B1 has wave 1, which "
              "does not come after the wave of the row before it");
    // Shared by all the lookups, so a miss has to clear it; otherwise wave 2 of Ordered would
    // still show A1.
    Ref<WaveAbilitySelectionGroupData> offer;
    // Backwards has a row for wave 1, but it is not found because the wave 3 row stands before it.
    // An empty wave cell, as in C, is found for wave 1.
    for (const auto& [group, wave, expected] :
         std::vector<std::tuple<const char*, int, const char*>>{{"Ordered", 1, "A1"},
                                                                {"Ordered", 2, ""},
                                                                {"Ordered", 3, "A3"},
                                                                {"Backwards", 1, ""},
                                                                {"NoWave", 1, "C"}}) {
        WaveAbilitySelectionGroupDB::TryGetByWave(group, wave, offer);
        EXPECT_EQ(offer ? offer->ID() : "", expected) << group << " " << wave;
    }
}

TEST_F(EncounterTablesTest, LegacyRoomsThatCostMoreThanTheirLimitAreReported) {
    const std::string report = test::ValidateTables(Sheets());
    EXPECT_EQ(report.find("EncounterData:"), std::string::npos) << report;
    EXPECT_EQ(report.find("WaveData:"), std::string::npos) << "their keys resolve: " << report;
    // The same encounter is held to a different limit by its use: 12 as a wave here, 10 as a
    // room's only encounter below. The text is matched exactly, including the double space in the
    // second message.
    EXPECT_NE(
        report.find("Room 'Room_Waves' has wave 'Mixed' with Total Cost (14) exceeds Max Wave Encounter Cost (12)"),
        std::string::npos)
        << report;
    EXPECT_NE(
        report.find("Room 'Room_One' has encounter 'Mixed' with Total Cost (14) exceeds Max  Encounter Cost (10)"),
        std::string::npos)
        << report;
}

/// Six spawners of one role over three mobs of one cost: each wave draws the mob and which three spawners get it.
std::string RollEncounter(int seed) {
    // Must come before the roll. Setting the same base seed again has to restart the draws, or a
    // second call would continue from where the first one stopped.
    Director::GetOrCreate<SeedDirector>()->SetBaseSeed(seed);
    const auto role = New<SOSpawnerMobRoleByProperty>();
    role->SetName("Any");
    role->SetProperties({UnitProperty::Mob}, {}, {});
    std::vector<Ref<Rooms::RoomItemSpawnerMobBase>> spawners;
    for (int i = 0; i < 6; ++i) {
        const auto spawner =
            engine::SceneObject::Create(Concat("Spawner", i))->AddComponent<Rooms::RoomItemSpawnerMobRole>();
        spawner->SetBasic(role);
        spawners.push_back(spawner);
    }
    EncounterSettings settings;
    // The wave times differ only so that the number at the front of the result tells which of the
    // three encounters was drawn.
    for (const int waveTime : {11, 12, 13}) {
        EncounterSettings::Encounter encounter;
        encounter.m_WaveTime = waveTime;
        encounter.m_Waves = {{.m_PercentBudget = 0.25f}, {.m_PercentBudget = 0.25f}};
        settings.m_Encounters.push_back(encounter);
    }
    const std::vector<Ref<MobData>> mobs{MobDB::Get("Plain"), MobDB::Get("Three"), MobDB::Get("Two")};
    const auto encounter = AppliedEncounter::CreateRandom(settings, mobs, spawners, 1);
    // Records spawner names and not handles, because each call creates new objects and only the
    // names can match between calls.
    std::string rolled = Concat(encounter->WaveTime());
    for (const auto& wave : encounter->Waves()) {
        rolled += " |";
        for (const auto& [spawner, mobID] : wave->SpawnableWave) rolled += Concat(" ", spawner->Name(), ":", mobID);
    }
    // Removes the spawners once the text is complete, so the next call starts without leftovers of
    // the same names.
    for (const auto& spawner : spawners) engine::DestroyImmediate(spawner->GetSceneObject());
    return rolled;
}

TEST_F(EncounterTablesTest, TheRunsSeedRepeatsTheEncounterAndEveryMobOfEveryWave) {
    // Replaces the shared sheets so that all three mobs cost 1 and share the Mob property. The
    // draw then cannot change how many spawners fit the budget.
    test::LoadTables({{"MobData", "ID,EncounterCost,Property1\nPlain,1,Mob\nThree,1,Mob\nTwo,1,Mob"},
                      {"MobStatData", "ID,Rank\nPlain,1\nThree,1\nTwo,1"},
                      {"GlobalTunableData", "ID,Value\nMaxEncounterCost_WaveSingle,12"}});
    const std::string first = RollEncounter(1234);
    // One colon is written per filled spawner. A wave's budget is 0.25 x 12 = 3, which pays for
    // three mobs of cost 1, and two waves make six.
    EXPECT_EQ(std::ranges::count(first, ':'), 6) << first << ": three spawners a wave, each of cost 1 in a budget of 3";
    EXPECT_EQ(RollEncounter(1234), first);
    EXPECT_NE(RollEncounter(4321), first);
}

} // namespace
