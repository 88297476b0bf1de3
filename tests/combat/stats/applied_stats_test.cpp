/*
 * Pins down how a stat container computes, copies, merges and recycles its values. A stat is a
 * base value under a name plus modifiers: ModifyStat adds a modifier and returns the handle that
 * RemoveMod needs, and reads combine base and modifiers as a float or an int. Copy carries bases,
 * modifiers and handles over but no listeners, while Dispose and Recycle empty a container for
 * reuse, so several tests check that nothing of an earlier use shows through. Stat objects find
 * their entry by name, so MakeStat and Add must be given the same string.
 */
#include "combat/stats/applied_stats.h"

#include "combat/stats/stat_fixture.h"
#include "engine/base/exception.h"

using Mod = AppliedStatMod::ModType;
using Source = AppliedStatMod::ModSource;

namespace {

// One row of the calculation table: a base, the modifiers in the order they are applied, and the
// results expected from GetFloat and GetInt, which can differ widely for the same modifiers.
struct ModCase {
    float Base;
    std::vector<std::pair<Mod, float>> Mods;
    float Float;
    int Int;
};

} // namespace

class AppliedStatsTest : public StatTest {
protected:
    // Stores the base under the key "Power". A test reaches it through MakeStat("Power"), since
    // the name is the link between the two.
    static Ref<AppliedStats> WithBase(float base) {
        Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
        stats->Add("Power", TunableValueRT(TunableValue(base)));
        return stats;
    }
};

TEST_F(AppliedStatsTest, ReadsFollowTheOrderOfOperations) {
    const Ref<SOStatUnit> power = MakeStat("Power");
    // In the first row the float is (100 + 20 - 10) × 1.75 × 1.1 = 211.75, while the int cuts the
    // factors 1.75 and 1.1 down to 1 and stays at 110. MultiplySumIfPositive adds positive values
    // to the shared sum but multiplies a negative one in separately: 10 × 1.3 × 0.8 = 10.4, and
    // 0.8 cuts to 0 for the int. Bit operands are bit positions, not masks: 1 with bits 1 and 3
    // gives 1 + 2 + 8 = 11, and 5 masked to bit 0 then given bit 1 gives 3. Position 33 wraps to
    // 1, so 5 becomes 7.
    const ModCase cases[] = {
        // (base + ΣAdd) × (1 + ΣMultiplySum) × Π(1 + Multiply), in whatever order they came.
        {100,
         {{Mod::Multiply, 0.1f}, {Mod::Add, 20}, {Mod::MultiplySum, 0.5f}, {Mod::Add, -10}, {Mod::MultiplySum, 0.25f}},
         211.75f,
         110},
        {10, {{Mod::MultiplySumIfPositive, 0.3f}, {Mod::MultiplySumIfPositive, -0.2f}}, 10.4f, 0},
        {10, {{Mod::MultiplySumIfPositive, 0.3f}, {Mod::MultiplySumIfPositive, 0.2f}}, 15, 10},
        // Int operands are truncated one by one.
        {10, {{Mod::MultiplySum, 0.5f}}, 15, 10},
        {10, {{Mod::MultiplySum, 1}}, 20, 20},
        {10, {{Mod::Multiply, -0.5f}}, 5, 0},
        // Bits: a float ignores them; an int is masked, then gains bits.
        {1, {{Mod::BinaryOr, 1}, {Mod::BinaryOr, 3}}, 1, 11},
        {5, {{Mod::BinaryAnd, 0}, {Mod::BinaryOr, 1}}, 5, 3},
        {5, {{Mod::BinaryOr, 33}}, 5, 7},
        {7, {{Mod::None, 3}}, 7, 7},
    };
    for (const ModCase& c : cases) {
        const Ref<AppliedStats> stats = WithBase(c.Base);
        for (const auto& [mod, value] : c.Mods) stats->ModifyStat(*power, mod, value, Source::Cheat);
        EXPECT_FLOAT_EQ(stats->GetFloat(*power), c.Float) << c.Base << " with " << c.Mods.size();
        EXPECT_EQ(stats->GetInt(*power), c.Int) << c.Base << " with " << c.Mods.size();
        // The base read ignores the modifiers, whatever their kind.
        EXPECT_FLOAT_EQ(stats->GetBaseFloat(*power), c.Base);
    }
}

TEST_F(AppliedStatsTest, AMissingStatAnswersItsDefaultUntilItIsModified) {
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    const Ref<SOStatUnitData> armour = MakeDataStat("Armour", 4);
    float value = -1;
    // A failed try-read still writes its output: the -1 becomes 0, not the default of 1 that
    // GetFloat answers for HP.
    EXPECT_FALSE(stats->TryGetFloat(CoreUnitStat::HP, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(stats->GetFloat(CoreUnitStat::HP), 1);
    EXPECT_EQ(stats->GetFloat(*armour), 4);
    EXPECT_EQ(stats->GetInt(*MakeStat("Plain")), 0);
    // Reading a missing stat must not create it, so the container is still empty after all these
    // reads.
    EXPECT_EQ(stats->Count(), 0);

    // Modifying a missing stat creates it with its default as the base, so HP reads 1 × 1.5.
    stats->ModifyStat(CoreUnitStat::HP, Mod::MultiplySum, 0.5f, Source::Gear);
    EXPECT_FLOAT_EQ(stats->GetFloat(CoreUnitStat::HP), 1.5f);
    EXPECT_EQ(stats->Keys(), std::vector<std::string>{"HP"});
}

TEST_F(AppliedStatsTest, HandlesComeFromOneCounterAndRemoveOnlyTheirOwnRecord) {
    const Ref<AppliedStats> a = AppliedStats::CreateEmpty();
    const Ref<AppliedStats> b = AppliedStats::CreateEmpty();
    const int first = a->ModifyStat(CoreUnitStat::Damage, Mod::Add, 5, Source::Ability);
    const int second = b->ModifyStat(CoreUnitStat::Damage, Mod::Add, 7, Source::Affix);
    const int third = a->ModifyStat(CoreUnitStat::Damage, Mod::Add, 1, Source::Track);
    // The exact numbers hold only if the shared counter starts afresh for this test. Since the two
    // containers never give out the same handle, a handle used on the wrong container cannot match
    // a record there by accident.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);

    a->RemoveMod(CoreUnitStat::Damage, second); // b's handle finds nothing in a
    // Damage has a base of 0 here, so the total is the two additions, 5 + 1.
    EXPECT_EQ(a->GetFloat(CoreUnitStat::Damage), 6);
    a->RemoveMod(CoreUnitStat::Damage, first);
    EXPECT_EQ(a->GetFloat(CoreUnitStat::Damage), 1);

    AppliedStatMod record;
    EXPECT_TRUE(a->TryGetModValue(CoreUnitStat::Damage, third, record));
    EXPECT_EQ(record.Source(), Source::Track);
    EXPECT_FALSE(a->TryGetModValue(CoreUnitStat::Damage, first, record));
    // The record still holds the Track modifier from the successful lookup above. A failed lookup
    // resets it to None and 0, so a caller cannot go on reading the earlier result.
    EXPECT_FALSE(a->TryGetModValue(CoreUnitStat::Dodge, third, record));
    EXPECT_EQ(record.Mod(), AppliedStatMod::ModTypeInternal::None);
    EXPECT_EQ(record.Value(), 0);
}

TEST_F(AppliedStatsTest, ListenersHearEachAddAndRemoveInOrderUntilCleared) {
    // Appends its letter to a string shared by both listeners, so the text shows who was called,
    // how often and in which order. It holds only a reference, so the string has to outlive it.
    struct Listener : Object {
        explicit Listener(std::string& heard, char name) : Heard(heard), Name(name) {}
        void Changed() { Heard += Name; }
        std::string& Heard;
        char Name;
    };
    std::string heard;
    const Ref<Listener> a = New<Listener>(heard, 'A');
    const Ref<Listener> b = New<Listener>(heard, 'B');
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    stats->RegisterStatChangedHandler(CoreUnitStat::MoveSpeed, Bind(a.Get(), &Listener::Changed));
    stats->RegisterStatChangedHandler(CoreUnitStat::MoveSpeed, Bind(b.Get(), &Listener::Changed));
    EXPECT_EQ(stats->Count(), 1); // registering made the stat

    const int handle = stats->ModifyStat(CoreUnitStat::MoveSpeed, Mod::Add, 1, Source::Track);
    // A change to Damage is not heard by the listeners of MoveSpeed.
    stats->ModifyStat(CoreUnitStat::Damage, Mod::Add, 1, Source::Track);
    EXPECT_EQ(heard, "AB");
    stats->RemoveMod(CoreUnitStat::MoveSpeed, handle);
    // The second removal with the same handle finds no record and therefore notifies nobody; only
    // the first adds "AB".
    stats->RemoveMod(CoreUnitStat::MoveSpeed, handle);
    EXPECT_EQ(heard, "ABAB");

    // The handler is matched by its target and method, so a freshly bound equal one is enough to
    // remove it. Only B hears the next change.
    stats->DeregisterStatChangedHandler(CoreUnitStat::MoveSpeed, Bind(a.Get(), &Listener::Changed));
    stats->ModifyStat(CoreUnitStat::MoveSpeed, Mod::Add, 1, Source::Track);
    EXPECT_EQ(heard, "ABABB");

    const Ref<AppliedStats> copy = stats->Copy();
    copy->ModifyStat(CoreUnitStat::MoveSpeed, Mod::Add, 1, Source::Track);
    EXPECT_EQ(heard, "ABABB"); // a copy takes no listeners

    // Clear drops the listeners along with the stats, so recreating MoveSpeed afterwards stays
    // silent.
    stats->Clear();
    stats->ModifyStat(CoreUnitStat::MoveSpeed, Mod::Add, 1, Source::Track);
    EXPECT_EQ(heard, "ABABB");
}

TEST_F(AppliedStatsTest, ACopyKeepsHandlesAndChangesAlone) {
    const Ref<AppliedStats> source = WithBase(10);
    const Ref<SOStatUnit> power = MakeStat("Power");
    const int handle = source->ModifyStat(*power, Mod::Add, 5, Source::Gear);
    const Ref<AppliedStats> copy = source->Copy();
    // The copy takes over the ID of its source.
    EXPECT_EQ(copy->ID(), "EmptyStats");
    EXPECT_EQ(copy->GetFloat(*power), 15);

    // The handle was issued by the source but also names the record in the copy. Removing it there
    // leaves the source at 10 + 5.
    copy->RemoveMod(*power, handle);
    EXPECT_EQ(copy->GetFloat(*power), 10);
    EXPECT_EQ(source->GetFloat(*power), 15);
}

TEST_F(AppliedStatsTest, APooledContainerIsReusedCleanAndItsOldHandlesTurnInvalid) {
    const Ref<AppliedStats> first = WithBase(3);
    first->ModifyStat(CoreUnitStat::Damage, Mod::Add, 2, Source::Gear);
    // The handle stays tied to this one use of the object: it turns invalid on Dispose, even
    // though the same object is handed out again below.
    const PooledHandle<AppliedStats> handle(first);
    handle.Instance()->Dispose();
    EXPECT_FALSE(handle.IsValid());

    const Ref<AppliedStats> reused = AppliedStats::CreateEmpty();
    // The pool gives back the very object just disposed, so the checks that follow look at what
    // the earlier use could have left in it.
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->Count(), 0);
    EXPECT_EQ(reused->GetFloat(CoreUnitStat::Damage), 0);
    // The result must be 1; a leftover of the earlier modifier would make it 3.
    reused->ModifyStat(CoreUnitStat::Damage, Mod::Add, 1, Source::Gear);
    EXPECT_EQ(reused->GetFloat(CoreUnitStat::Damage), 1);

    EXPECT_TRUE(AppliedStats::EMPTY_STATS().IsValid());
    EXPECT_EQ(AppliedStats::EMPTY_STATS()->ID(), "EmptyStats");
}

TEST_F(AppliedStatsTest, RowsBuildAndLayerStats) {
    const Ref<SOStatUnit> power = MakeStat("Power");
    const Ref<SOStatUnit> title = MakeStat("Title");
    const std::vector<StatData::StatPair> pairs{{power, TunableValue(2.0f)},
                                                {nullptr, TunableValue(9.0f)},
                                                {power, TunableValue(3.0f)},
                                                {title, TunableValue::CreateFromRawString("Knight")}};
    const std::vector<StatData::CoreStatPair> core{{CoreUnitStat::MoveSpeed, TunableValue(4.0f)},
                                                   {CoreUnitStat::None, TunableValue(1.0f)},
                                                   {CoreUnitStat::HP, TunableValue(50.0f)},
                                                   {CoreUnitStat::HP, TunableValue(60.0f)}};

    // The core rows come first in the key order, then the others. Rows with a null stat or None
    // are skipped, and for a repeated stat the first row wins: HP stays 50 and Power stays 2.
    const Ref<AppliedStats> stats = AppliedStats::Create("Hero", core, pairs);
    EXPECT_EQ(stats->ID(), "Hero");
    EXPECT_EQ(stats->Keys(), (std::vector<std::string>{"MoveSpeed", "HP", "Power", "Title"}));
    EXPECT_EQ(stats->GetFloat(CoreUnitStat::HP), 50);
    EXPECT_EQ(stats->GetFloat(*power), 2);
    EXPECT_EQ(stats->GetString(*title), "Knight");

    // On top, every number adds, and a text only fills a missing stat.
    const Ref<SOStatUnit> motto = MakeStat("Motto");
    stats->AddStats({{power, TunableValue(2.0f)},
                     {power, TunableValue(3.0f)},
                     {title, TunableValue::CreateFromRawString("Squire")},
                     {motto, TunableValue::CreateFromRawString("Onward")}},
                    Source::Gear);
    // Unlike in Create, repeated rows all count here: 2 + 2 + 3.
    EXPECT_EQ(stats->GetFloat(*power), 7);
    EXPECT_EQ(stats->GetString(*title), "Knight");
    EXPECT_EQ(stats->GetString(*motto), "Onward");

    // Merging adds the other's full values where this has the stat, and copies the rest with their modifiers.
    const Ref<AppliedStats> other = AppliedStats::CreateEmpty();
    other->ModifyStat(*power, Mod::Add, 1, Source::Ability);
    other->ModifyStat(*power, Mod::MultiplySum, 1, Source::Ability);
    const int dodge = other->ModifyStat(CoreUnitStat::Dodge, Mod::Add, 0.25f, Source::Ability);
    stats->AddAppliedStats(*other, Source::Talent);
    // The other container's Power comes to (0 + 1) × 2 = 2, and that finished value is added to 7.
    // Its modifiers are not applied to this container's own 7.
    EXPECT_EQ(stats->GetFloat(*power), 9);
    EXPECT_FLOAT_EQ(stats->GetFloat(CoreUnitStat::Dodge), 0.25f);
    // Dodge was missing here, so it was copied with its record, and the handle given out by the
    // other container removes it from this one alone.
    stats->RemoveMod(CoreUnitStat::Dodge, dodge);
    EXPECT_EQ(stats->GetFloat(CoreUnitStat::Dodge), 0);
    EXPECT_FLOAT_EQ(other->GetFloat(CoreUnitStat::Dodge), 0.25f);
}

TEST_F(AppliedStatsTest, ARecordFilledAgainFindsOnlyItsNewKeysAndARenamedStatReadsItsNewName) {
    const Ref<SOStatUnit> power = MakeStat("Power");
    const Ref<SOStatUnit> speed = MakeStat("Speed");
    const Ref<AppliedStats> other = AppliedStats::CreateEmpty();
    other->Add("Speed", TunableValueRT(TunableValue(4.0f)));
    other->ModifyStat(CoreUnitStat::Damage, Mod::Add, 6, Source::Gear);

    const Ref<AppliedStats> record = WithBase(10)->Copy();
    // Power is read once before the refill, so a lookup remembered from the old contents would
    // show up as a wrong answer below.
    EXPECT_EQ(record->GetFloat(*power), 10);
    record->Initialize(*other);
    EXPECT_EQ(record->Keys(), (std::vector<std::string>{"Speed", "Damage"}));
    float value = -1;
    EXPECT_FALSE(record->TryGetFloat(*power, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(record->GetFloat(*speed), 4);
    EXPECT_EQ(record->GetFloat(CoreUnitStat::Damage), 6);
    // The strings keep the order in which stats were added; sorted by name, Damage would come
    // first.
    EXPECT_EQ(record->GetStatStrings().begin()->first, "Speed");

    // After the rename the same stat object finds the entry "Power" in a fresh container and no
    // longer finds "Speed" in the record, so lookups must follow the current name.
    speed->SetName("Power");
    EXPECT_EQ(WithBase(10)->GetFloat(*speed), 10);
    EXPECT_FALSE(record->TryGetFloat(*speed, value));
}

TEST_F(AppliedStatsTest, ARecordCopiedAgainKeepsNoModifierOfAnEarlierCopy) {
    const Ref<SOStatUnit> power = MakeStat("Power");
    const Ref<SOStatUnit> speed = MakeStat("Speed");
    // Builds Power 10 and Speed 4, with a modifier on Speed unless the argument is 0. The zero
    // case adds no record at all, so the two variants have the same keys but differ in their
    // modifiers.
    const auto giver = [&](float speedMod) {
        Ref<AppliedStats> stats = WithBase(10);
        stats->Add("Speed", TunableValueRT(TunableValue(4.0f)));
        if (speedMod != 0) stats->ModifyStat(*speed, Mod::Add, speedMod, Source::Gear);
        return stats;
    };
    const Ref<AppliedStats> record = giver(5)->Copy();
    EXPECT_EQ(record->GetFloat(*speed), 9);

    // The same stats without the modifier, then fewer stats, then the same again: each copy reads as its source.
    record->Initialize(*giver(0));
    EXPECT_EQ(record->GetFloat(*speed), 4);
    record->Initialize(*giver(5));
    // The richer fill directly before this one leaves a Speed entry with a modifier to get rid of.
    // Only Power may remain.
    record->Initialize(*WithBase(3));
    EXPECT_EQ(record->Count(), 1);
    EXPECT_EQ(record->GetFloat(*power), 3);
    // Speed is created anew from its default 0, so it reads 1. A kept base of 4 or a kept modifier
    // of 5 would show in the sum.
    record->ModifyStat(*speed, Mod::Add, 1, Source::Gear);
    EXPECT_EQ(record->GetFloat(*speed), 1);
    record->Initialize(*giver(0));
    EXPECT_EQ(record->GetFloat(*speed), 4);
    const AppliedStatModSet* mods = nullptr;
    // Either no modifier set or an empty one is accepted, as both read the same.
    EXPECT_FALSE(record->TryGetMods(*speed, mods) && mods->Count() > 0);
}

TEST_F(AppliedStatsTest, ARecycledRecordCopiesItsGiverAgainWithoutWhatItsLastUseAddedOrHeard) {
    struct Listener : Object {
        void Changed() { ++Heard; }
        int Heard = 0;
    };
    const Ref<SOStatUnit> power = MakeStat("Power");
    const Ref<SOStatUnit> speed = MakeStat("Speed");
    // The giver's speed has a set without records (its modifier came and went), its power none at all.
    const Ref<AppliedStats> giver = WithBase(10);
    giver->Add("Speed", TunableValueRT(TunableValue(4.0f)));
    // The inner call runs first and its handle is removed at once, which leaves an empty set
    // behind.
    giver->RemoveMod(*speed, giver->ModifyStat(*speed, Mod::Add, 1, Source::Gear));
    const Ref<Listener> listener = New<Listener>();
    const Ref<AppliedStats> record = AppliedStats::CreateEmpty();
    // Each use: copied from the giver, changed as a flight's upgrades may change it (or not), then recycled.
    for (const bool changes : {true, false, false, true, true, false}) {
        // The six passes cover each succession of changed and unchanged uses: changed after
        // unchanged, unchanged after changed, and each after its own kind.
        record->Initialize(*giver);
        const AppliedStatModSet* mods = nullptr;
        // The giver's empty set is copied as a set, so the lookup succeeds with a count of 0.
        ASSERT_TRUE(record->TryGetMods(*speed, mods));
        EXPECT_EQ(mods->Count(), 0);
        // A set that an earlier use made may stay, empty, for the next.
        EXPECT_FALSE(record->TryGetMods(*power, mods) && mods->Count() > 0);
        EXPECT_EQ(record->GetFloat(*power), 10);
        EXPECT_EQ(record->GetFloat(*speed), 4);
        const int heard = listener->Heard;
        if (changes) {
            record->ModifyStat(*speed, Mod::Add, 2, Source::Gear);
            record->ModifyStat(*power, Mod::Add, 3, Source::Gear);
            // Registered after both modifiers, so it hears nothing in this pass. If Recycle failed
            // to drop it, the change to Speed in a later unchanged pass would raise the count.
            record->RegisterStatChangedHandler(*speed, Bind(listener.Get(), &Listener::Changed));
            EXPECT_EQ(record->GetFloat(*speed), 6);
            EXPECT_EQ(record->GetFloat(*power), 13);
        } else {
            // A listener of an earlier use hears nothing of this one.
            record->ModifyStat(*speed, Mod::Add, 1, Source::Gear);
            EXPECT_EQ(listener->Heard, heard);
            EXPECT_EQ(record->GetFloat(*speed), 5);
        }
        // Recycling empties the record, but the reference is kept and the next pass fills the same
        // object again.
        record->Recycle();
        EXPECT_EQ(record->Count(), 0);
    }
    EXPECT_EQ(giver->GetFloat(*speed), 4);
}

TEST_F(AppliedStatsTest, AddingAKeyTwiceIsRefused) {
    const Ref<AppliedStats> stats = WithBase(1);
    // A duplicate key throws instead of replacing the base or being ignored.
    EXPECT_THROW(stats->Add("Power", TunableValueRT::ONE), engine::ArgumentException);
}

TEST_F(AppliedStatsTest, InspectionListsEachModifierByKind) {
    const Ref<AppliedStats> stats = WithBase(100);
    const Ref<SOStatUnit> power = MakeStat("Power");
    stats->ModifyStat(*power, Mod::Multiply, 0.1f, Source::Cheat);
    stats->ModifyStat(*power, Mod::Add, 20, Source::Gear);
    stats->ModifyStat(*power, Mod::Add, -10, Source::Gear);
    stats->ModifyStat(*power, Mod::MultiplySum, 0.5f, Source::Talent);
    stats->ModifyStat(*power, Mod::BinaryOr, 2, Source::Perk);
    const auto strings = stats->GetStatStrings();
    // Lines are grouped by kind in the order of calculation, not in the order added: Multiply was
    // applied first and is listed last. The total is (100 + 20 - 10) × 1.5 × 1.1 = 181.5; the bit
    // operand is listed but leaves this float untouched.
    EXPECT_EQ(strings.at("Power"), (std::vector<std::string>{"181.5", "=100(Base)", "| 2[Perk]", "+ ( 20[Gear]",
                                                             "+ -10[Gear])", "* ( 0.5[Talent])", "* ( 0.1[Cheat])"}));
}
