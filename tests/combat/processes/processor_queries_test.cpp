/*
 * Checks how a unit's processor finds the process clones that it holds: by kind, by running state,
 * by source asset, by giver and by asset name. The test gives a hero three clones, two of the
 * plain kind and one of the derived kind, with one of the plain ones given by a mob, and starts
 * just the derived one. The queries then read that one set, so the order of adding and the single
 * running clone decide the answers. The request by kind comes last because it asks the processor
 * to start something.
 */
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"
#include "support/combat_arena.h"

/// A passive that runs when asked.
class QueryGlow : public PassiveProcess {
    QUOR_TYPE(QueryGlow);

public:
    bool IsHostile() const override { return false; }
    // Keeps a clone idle until it is requested, which lets the test choose the one that runs.
    bool AllowedByDefault() const override { return false; }
};

/// A kind of glow, to tell exact kinds from derived ones.
class QueryEmber : public QueryGlow {
    QUOR_TYPE(QueryEmber);
};

QUOR_REGISTER(QueryGlow) {}
QUOR_REGISTER(QueryEmber) {}

namespace {

class ProcessorQueriesTest : public test::CombatArenaTest {
protected:
    template <class T>
    static Ref<T> Asset(const std::string& name) {
        const Ref<T> process = New<T>();
        // The name is what the lookup with a separately made "Glow" asset matches on further down.
        process->SetName(name);
        return process;
    }
};

TEST_F(ProcessorQueriesTest, KindsSourcesAndGiversPickTheClonesTheyAskFor) {
    const Ref<CombatUnit> hero = m_Arena.SpawnHero({1, 0, 1});
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {4, 0, 1});
    Step();
    Processor& processor = *hero->Processor();
    const Ref<BaseProcess> glow = processor.AddProcess(HitContext(*hero), Asset<QueryGlow>("Glow"));
    const Ref<BaseProcess> ember = processor.AddProcess(HitContext(*hero), Asset<QueryEmber>("Ember"));
    // Differs from the first clone in both asset and giver, so a lookup by either can tell the two
    // apart.
    const Ref<BaseProcess> fromBrute = processor.AddProcess(HitContext(*brute), Asset<QueryGlow>("Glow2"));
    ASSERT_TRUE(processor.RequestProcess(ember));
    Step();

    std::vector<Ref<QueryGlow>> glows;
    processor.GetProcesses(glows, false);
    EXPECT_EQ(glows,
              (std::vector<Ref<QueryGlow>>{Cast<QueryGlow>(glow), Cast<QueryGlow>(ember), Cast<QueryGlow>(fromBrute)}));
    // The vector still holds three entries here, and the expected single entry shows that the
    // query replaces its contents instead of appending.
    processor.GetProcesses(glows, true);
    EXPECT_EQ(glows, std::vector<Ref<QueryGlow>>{Cast<QueryGlow>(ember)}) << "only the running one";

    EXPECT_EQ(processor.GetProcessFromSource<QueryGlow>(*glow->Source()), glow);
    EXPECT_FALSE(processor.GetProcessFromSource<QueryEmber>(*glow->Source())) << "the first of that source is no Ember";
    Ref<QueryGlow> same;
    EXPECT_TRUE(processor.TryGetSameProcess(*fromBrute->Source(), HitContext(*brute), same));
    EXPECT_EQ(same, fromBrute);
    EXPECT_FALSE(processor.TryGetSameProcess(*fromBrute->Source(), HitContext(*hero), same)) << "another giver";
    Ref<QueryGlow> byName;
    EXPECT_TRUE(processor.TryGetProcessFromSource(*Asset<QueryGlow>("Glow"), byName)) << "by the asset's name";
    EXPECT_EQ(byName, glow);

    // Exactly the kind asked for: the Ember is no plain Glow to this question.
    const Ref<QueryGlow> requested = processor.RequestProcess<QueryGlow>();
    EXPECT_EQ(requested, glow);
}

} // namespace
