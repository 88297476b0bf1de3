/*
 * Computes values that are either a constant or bound to a stat key, and then run through a list
 * of modifiers whose operands may be bound as well. The tests cover where the starting value comes
 * from, the arithmetic of each float and int modifier with its edge cases, the order of
 * application, the debug texts and the two forms in which content may write a value. Unbound
 * values are read with null stats; bound ones need real stats.
 */
#include "combat/stats/stat_value.h"

#include "combat/stats/applied_stats.h"
#include "combat/stats/stat_fixture.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"

using FloatType = StatValue::FloatModifierTypes::ModifierType;
using IntType = StatValue::IntModifierTypes::ModifierType;
using Source = AppliedStatMod::ModSource;
using testing::ElementsAre;
using testing::HasSubstr;

class StatValueTest : public StatTest {};

TEST_F(StatValueTest, AnUnboundValueIsItsConstantAndABoundOneReadsTheStats) {
    const StatValue::Unit::Float half(0.5f);
    EXPECT_EQ(half.GetValue(nullptr), 0.5f);
    EXPECT_EQ(half.GetValue(AppliedStats::CreateEmpty()), 0.5f);
    EXPECT_FALSE(half.Assigned());

    const Ref<AppliedStats> empty = AppliedStats::CreateEmpty();
    // The stats are empty, so each bound value gets its key's default: 1 from the core state, 4
    // from the asset, 0 for a plain key. The constant 0.5 is no longer used once a key is set.
    const std::pair<Ref<SOStatUnit>, float> keys[] = {
        {MakeCoreStat("HP", "HP"), 1}, {MakeDataStat("Armour", 4), 4}, {MakeStat("Plain"), 0}};
    for (const auto& [key, expected] : keys) {
        StatValue::Unit::Float bound(0.5f);
        bound.SetStat(key);
        EXPECT_EQ(bound.GetValue(empty), expected) << key->Name();
    }

    StatValue::Unit::Float bound;
    bound.SetStat(MakeStat("Plain"));
    // Without stats a bound value throws instead of falling back to its constant.
    EXPECT_THROW(bound.GetValue(nullptr), std::exception);
}

TEST_F(StatValueTest, ABoolIsTrueForAPositiveInt) {
    const Ref<SOStatUnit> flag = MakeStat("Flag");
    // The constant is true, so a false result can only have come from the stat.
    StatValue::Unit::Bool value(true);
    value.SetStat(flag);
    for (const auto& [base, expected] : {std::pair{0, false}, {-3, false}, {1, true}}) {
        const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
        stats->Add("Flag", TunableValueRT(base));
        EXPECT_EQ(value.GetValue(stats), expected) << base;
    }
}

TEST_F(StatValueTest, FloatModifiersComputeAndWarnAndNeverDivideByZero) {
    struct Case {
        FloatType Type;
        float Operand;
        float Result;
        bool Warns;
    };
    // Each operand is applied to 8. PercentDelta multiplies by 1 + operand, so 0.5 gives 12;
    // PercentNormalized multiplies by the operand, so 0.25 gives 2; PercentDeltaDivide divides by
    // 1 + operand, so 1 gives 4. A negative factor or a divisor close to zero gives 0 with a
    // warning, but an operand of exactly -1 gives 0 quietly in both delta kinds.
    const Case cases[] = {
        {FloatType::Add, 2, 10, false},
        {FloatType::Subtract, 2, 6, false},
        {FloatType::Multiply, 3, 24, false},
        {FloatType::Divide, 4, 2, false},
        {FloatType::Divide, 0, 0, true},
        {FloatType::Divide, 1e-6f, 0, true},
        {FloatType::PercentDelta, -1, 0, false},
        {FloatType::PercentDelta, -2, 0, true},
        {FloatType::PercentDelta, 0.5f, 12, false},
        {FloatType::PercentNormalized, 0.25f, 2, false},
        {FloatType::PercentNormalized, -0.5f, 0, true},
        {FloatType::PercentDeltaDivide, -1, 0, false},
        {FloatType::PercentDeltaDivide, 1, 4, false},
        {FloatType::PercentDeltaDivide, -2, 0, true},
        {FloatType::PercentDeltaDivide, -0.999999f, 0, true},
        {FloatType::None, 5, 8, false},
    };
    for (const Case& c : cases) {
        StatValue::Unit::Float value(8);
        value.AddMod(StatValue::Unit::FloatMod(c.Type, c.Operand));
        EXPECT_FLOAT_EQ(value.GetValue(nullptr), c.Result) << value.GetMods()[0].ToString();
        // Taking the warnings also empties the log, so each case sees only its own.
        EXPECT_EQ(TakeWarnings().size(), c.Warns ? 1u : 0u) << value.GetMods()[0].ToString();
    }
}

TEST_F(StatValueTest, IntModifiersWrapAndTruncate) {
    // Division cuts toward zero, so 7 / -2 is -3, and dividing by zero gives 0. INT32_MIN / -1 has
    // no int result and plain C++ leaves it undefined, so the expected answer is the wrapped
    // INT32_MIN. Adding 1 to INT32_MAX wraps in the same way.
    const std::tuple<int, IntType, int, int> cases[] = {
        {7, IntType::Divide, -2, -3},   {7, IntType::Divide, 0, 0},
        {-7, IntType::Divide, 2, -3},   {INT32_MIN, IntType::Divide, -1, INT32_MIN},
        {3, IntType::Add, 4, 7},        {INT32_MAX, IntType::Add, 1, INT32_MIN},
        {3, IntType::Multiply, -2, -6}, {3, IntType::None, 9, 3},
    };
    for (const auto& [base, type, operand, expected] : cases) {
        StatValue::Unit::Int value(base);
        value.AddMod(StatValue::Unit::IntMod(type, operand));
        EXPECT_EQ(value.GetValue(nullptr), expected) << base << " " << operand;
    }
}

TEST_F(StatValueTest, ModifiersApplyInListOrderWithOperandsReadFromTheStats) {
    // The same two modifiers give (1 + 2) * 3 = 9 in this order and 1 * 3 + 2 = 5 in the other.
    StatValue::Unit::Float addThenMultiply(1);
    addThenMultiply.AddMod({FloatType::Add, 2.0f});
    addThenMultiply.AddMod({FloatType::Multiply, 3.0f});
    EXPECT_EQ(addThenMultiply.GetValue(nullptr), 9);
    StatValue::Unit::Float multiplyThenAdd(1);
    multiplyThenAdd.AddMod({FloatType::Multiply, 3.0f});
    multiplyThenAdd.AddMod({FloatType::Add, 2.0f});
    EXPECT_EQ(multiplyThenAdd.GetValue(nullptr), 5);

    // A passive with three stacks triples the damage through a stat-bound operand.
    const Ref<SOStatUnit> stacks = MakeStat("Stacks");
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    stats->ModifyStat(*stacks, AppliedStatMod::ModType::Add, 2, Source::Passive);
    StatValue::Unit::FloatNoMods operand;
    operand.SetStat(stacks);
    StatValue::Unit::Float damage(10);
    damage.AddMod({FloatType::PercentDelta, operand});
    // Stacks stands at 2, so 10 * (1 + 2) = 30. One more makes it 3 and the result 40, which shows
    // that the operand is read anew on each call.
    EXPECT_EQ(damage.GetValue(stats), 30);
    stats->ModifyStat(*stacks, AppliedStatMod::ModType::Add, 1, Source::Passive);
    EXPECT_EQ(damage.GetValue(stats), 40);
}

TEST_F(StatValueTest, TextsNameTheClassTheKeyOrTheConstantAndTheKind) {
    StatValue::Core::Float core(2.5f);
    EXPECT_EQ(core.ToString(), "Float(2.5)");
    // Once bound, the text shows the key's asset name, Speed, and neither its core state nor the
    // constant.
    core.SetStat(MakeCoreStat("Speed", "MoveSpeed"));
    EXPECT_EQ(core.ToString(), "Float(Speed)");
    EXPECT_EQ(StatValue::Unit::FloatMod(FloatType::PercentDelta, 0.5f).ToString(),
              "FloatMod(PercentDelta, FloatNoMods(0.5))");
    EXPECT_EQ(StatValue::Unit::String("x").ToString(), "String(x)");
}

TEST_F(StatValueTest, ContentWritesAPlainNumberOrTheWholeValue) {
    MakeStat("Power");
    using Value = StatValue::Unit::Float;
    // A bare number becomes the constant, with no modifiers and no key.
    EXPECT_EQ(engine::FromJson<Value>(engine::Json::Parse("3"), engine::ReadOptions::Authored()).GetValue(nullptr), 3);
    const auto value = engine::FromJson<Value>(engine::Json::Parse(R"({ "m_DefaultValue": 1, "m_Modifiers": [
        { "m_Type": "Add", "m_ModValue": 2 }, { "m_Type": "Multiply", "m_ModValue": 3 } ] })"),
                                               engine::ReadOptions::Authored());
    // Modifiers keep the order of the JSON array: (1 + 2) * 3 = 9.
    EXPECT_EQ(value.GetValue(nullptr), 9);
}
