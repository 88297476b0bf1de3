#include "items/loot/pickups/spawn_loot.h"

#include <gtest/gtest.h>

#include "engine/base/math.h"

namespace {

/// The coins that a unit sheds on its way from full health to none, one hit for each hundredth of its health.
int CoinsFromFullToNone(float step) {
    int next = 1;
    int coins = 0;
    for (int health = 100; health >= 0; --health) {
        if (LootBehaviour::ShedsCoin(step, next, static_cast<float>(health) / 100)) {
            ++next;
            ++coins;
        }
    }
    return coins;
}

TEST(LootBehaviourTest, ShedsOneCoinForEachStepOfHealthAndAtMostOneAHit) {
    EXPECT_EQ(CoinsFromFullToNone(0.05f), 20);
    EXPECT_EQ(CoinsFromFullToNone(0.03f), 33);
    EXPECT_EQ(CoinsFromFullToNone(0.01f), 33) << "a step below 0.03 counts as 0.03";

    // Full health to half in one blow: one coin now, the next at the next hit, and none once below its health.
    EXPECT_TRUE(LootBehaviour::ShedsCoin(0.05f, 1, 0.5f));
    EXPECT_TRUE(LootBehaviour::ShedsCoin(0.05f, 2, 0.5f));
    EXPECT_FALSE(LootBehaviour::ShedsCoin(0.05f, 11, 0.5f));
}

TEST(SpawnLootTrackParametersTest, PickupsFromAUnitStartAtTheirHeightScatteredOnTheGround) {
    for (int i = 0; i < 20; ++i) {
        const Vector3 fromUnit =
            SpawnLootTrackParameters::ScatteredStart({4, 1.3f, -2}, 1, SpawnLootTrackParameters::DEFAULT_HEIGHT);
        EXPECT_EQ(fromUnit.y, 0.25f);
        EXPECT_LE(engine::Distance(Vector2(fromUnit.x, fromUnit.z), Vector2(4, -2)), 1.0001f);
        EXPECT_EQ(SpawnLootTrackParameters::ScatteredStart({4, 1.3f, -2}, 1, -1).y, 1.3f)
            << "a negative height keeps the locator's";
    }
}

} // namespace
