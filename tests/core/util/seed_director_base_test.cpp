/*
 * Checks that each seed source draws from a stream of its own, that the engine's shared generator
 * is handed back unchanged, and how the number that starts a stream is put together. Setting the
 * base seed starts the streams afresh, which lets a test replay one and compare the draws.
 */
#include "core/util/seed_director_base.h"

#include "core/build_config.h"
#include "engine/base/exception.h"
#include "support/engine_test.h"

namespace {

namespace Random = engine::Random;
using SeedDirectorTest = EngineTest;

constexpr SeedSource Rooms("Rooms", 2);
constexpr SeedSource Loot("Loot", 3);

TEST_F(SeedDirectorTest, AStreamIgnoresAllOtherDraws) {
    SeedDirectorBase seeds;
    seeds.SetBaseSeed(42);
    const std::vector alone{seeds.Value(Rooms), seeds.Value(Rooms), seeds.Value(Rooms)};

    seeds.SetBaseSeed(42);
    std::vector mixed{seeds.Value(Rooms)};
    // A draw from the shared generator between two draws of Rooms must not move the Rooms stream.
    Random::Value();
    seeds.ExecuteWithSeed(
        [&] {
            // Inside the block the engine's own generator continues the Rooms stream, so this is
            // its second value, and the third follows even though Loot is drawn in between.
            mixed.push_back(Random::Value());
            EXPECT_NE(seeds.Value(Loot), alone[0]);
            mixed.push_back(Random::Value());
        },
        Rooms);
    EXPECT_EQ(mixed, alone);
}

TEST_F(SeedDirectorTest, TheSharedGeneratorIsRestoredEvenAfterAnException) {
    SeedDirectorBase seeds;
    const engine::RandomState before = Random::State();
    EXPECT_THROW(seeds.ExecuteWithSeed([] { throw engine::IOException("lost"); }, Rooms), engine::IOException);
    EXPECT_EQ(Random::State(), before);
}

TEST_F(SeedDirectorTest, KeysPackStateSourceAndSeed) {
    SeedDirectorBase seeds;
    seeds.SetBaseSeed(0xABC);
    seeds.SetCustonState(200);
    seeds.Range(0, 1, Rooms);
    // From the top, the key holds 8 bits of state (0xC8), 4 bits of source (2) and 20 bits of base
    // seed (0x00ABC).
    EXPECT_EQ(TakeInfos().back(),
              "[Seed] Initialize new randome state for Rooms\n"
              "cust:200(0xC8) + src:20x(2) + base:2748(0x00ABC) = 0xC8200ABC");
}

TEST_F(SeedDirectorTest, OversizedValuesThrowInDevelopmentAndAreCutInRelease) {
    SeedDirectorBase seeds;
    // 0x100000 is the first value that needs a 21st bit.
    EXPECT_THROW(seeds.SetBaseSeed(0x100000), engine::InvalidOperationException);
    Core::BuildConfig::Current().IsRelease = true;
    seeds.SetBaseSeed(0x100000);
    // The base seed is cut to 0 and the source 18 (0x12) to its low four bits, 2, which leaves 2
    // << 20. Each cut logs an error.
    EXPECT_EQ(seeds.GetSeed(SeedSource("Big", 18)), 0x200000);
    EXPECT_EQ(TakeErrors().size(), 2u);
}

} // namespace
