/*
 * Compiles equation texts and checks their values, error messages, stored form and use of data
 * tables. Evaluate and ErrorOf compile a source and run it once, for tables of cases; other tests
 * keep an Equation to evaluate it again or compare it. The table tests load function and
 * identifier rows first, which equations can then use by name next to the built-ins and the
 * caller's own values.
 */
#include "act/equations/equation.h"

#include <numbers>

#include "act/equations/equation_tables.h"
#include "engine/reflect/serializer.h"
#include "support/allocations.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using Equations::EquationException;
using testing::HasSubstr;
using testing::ThrowsMessage;

double Evaluate(std::string_view source, const Equations::Identifiers& identifiers = {}) {
    return Equation::Create(source)->Evaluate(identifiers);
}

// A source that unexpectedly works yields its value in the text, so a failed comparison shows it.
// Other kinds of exception pass through.
std::string ErrorOf(std::string_view source) {
    try {
        return fmt::format("no error, but {}", Evaluate(source));
    } catch (const EquationException& error) {
        return error.what();
    }
}

TEST(EquationTest, FollowsTheGrammarAndTheBuiltIns) {
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter, so -2^2
    // is 4. A remainder takes the sign of the dividend. Halves round to even: roundto(7.5, 5)
    // rounds 1.5 to 2 and gives 10. clamp takes the upper limit before the lower.
    const std::pair<const char*, double> cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 4 - 3", 3},
        {"-7 % 3", -1},
        {"7 % -3", 1},
        {"2^3^2", 64},
        {"-2^2", 4},
        {"2^-2", 0.25},
        {"--3", 3},
        {"3 - -2", 5},
        {"max(1, -2)", 1},
        {"min(1,-2)", -2},
        {"1\u00A0+\t2.", 3},
        {"max(min(5, 3), abs(-4)) * 2", 8},
        {"logbase(8, 2)", 3},
        {"round(2.5)", 2},
        {"round(-3.5)", -4},
        {"roundto(7, 5)", 5},
        {"roundto(7.5, 5)", 10},
        {"clamp(5, 10, 0)", 5},
        {"clamp(-1, 10, 0)", 0},
        {"clamp01(3)", 1},
        {"sign(-0.1)", -1},
        {"equal(1, 1, 10, 20)", 10},
        {"notequal(1, 1, 10, 20)", 20},
        {"lesserequal(2, 1, 10, 20)", 20},
        {"atan2(1, 0) * rad2deg", 90},
        {"range(4, 4)", 4},
        {"clamp01(rand() + 1)", 1},
        {"epsilon", 5e-324},
        {"1 / 0", HUGE_VAL},
    };
    for (const auto& [source, value] : cases) EXPECT_DOUBLE_EQ(Evaluate(source), value) << source;
    // Checked apart, because not-a-number equals nothing, itself included. It has to come through
    // from either side.
    for (const char* source : {"min(0/0, 1)", "min(1, 0/0)", "max(0/0, 1)", "max(1, 0/0)", "clamp01(0/0)"}) {
        EXPECT_TRUE(std::isnan(Evaluate(source))) << source;
    }
}

TEST(EquationTest, SaysWhatIsWrong) {
    // The number in brackets counts characters from 0, not bytes: in the case with é the dash is
    // character 2, though é takes two bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Evaluation error"},
        {"2x", "Identifier not found: x"},
        {"2(3)", "Evaluation error"},
        {"2e-3", "Evaluation error"},
        {"max(1)", "Evaluation error: too few arguments"},
        {"abs(1, 2)", "Evaluation error"},
        {"(1", "Invalid token: ("},
        {"1)", "Mismatched parentheses"},
        {"1, 2", "Ran out of tokens"},
        {"_a", "Invalid character [0], _"},
        {"é – 1", "Invalid character [2], –"},
        {"1.2.3", "Identifier not found: 1.2.3"},
        {"PI", "Identifier not found: PI"},
        {"nan", "Identifier not found: nan"},
        {"nope(1)", "Invalid Function Token: nope"},
        {"sign(0/0)", "Evaluation error: not-a-number has no sign"},
    };
    for (const auto& [source, error] : cases) EXPECT_EQ(ErrorOf(source), error) << source;
}

TEST(EquationTest, CallersNamesComeFirst) {
    // The caller's pi of 1 hides the built-in, giving 1 + 2 * 3 + 4 = 11.
    EXPECT_EQ(Evaluate("pi + level_2 * a.b + größe", {{"pi", 1}, {"level_2", 2}, {"a.b", 3}, {"größe", 4}}), 11);
}

TEST(EquationTest, IsStoredCompiledAndComparedByTokens) {
    const auto stored = engine::FromJson<Ref<Equation>>(engine::ToJson(Equation::Create("max(x, 2) * -3")));
    EXPECT_EQ(stored->Evaluate({{"x", 5}}), -15);
    // Spacing and redundant parentheses do not matter, but 2 and 2.0 are different tokens despite
    // their equal value. A source that cannot be parsed counts as different and does not throw.
    EXPECT_TRUE(stored->EqualsSource("(max( x,2 ))*-3"));
    EXPECT_FALSE(stored->EqualsSource("max(x, 2.0) * -3"));
    EXPECT_FALSE(stored->EqualsSource("max(x"));
}

TEST(EquationTest, EvaluatesADeepStack) {
    std::string source;
    // The additions stay open until the innermost 1 is read, so 500 of them are pending at once.
    for (int i = 0; i < 500; ++i) source += "1+(";
    EXPECT_EQ(Evaluate(source + "1" + std::string(500, ')')), 501);
}

using EquationTablesTest = EngineTest;

// Within mix, x is the alias of its first argument and not the identifier row of 7. ping and pong
// call each other, and max and pi clash with built-ins.
const test::SheetTexts TABLES = {
    {"FunctionData", R"csv(ID,Arity,Arg0Alias,Source
        mix,3,x,x*100 + arg1*10 + arg2
        twice,1,,"mix(0, 0, arg0) * 2"
        max,2,,0
        ping,1,,pong(arg0)
        pong,1,,"twice(1) + ping(arg0)"
        broken,0,,(1)csv"},
    {"IdentifierData", "ID,Value\nx,7\npi,3"},
};

TEST_F(EquationTablesTest, DataDefinesFunctionsAndNamesButOverridesNothing) {
    test::LoadTables(TABLES);
    // The inner mix gives 2 and twice(7) gives 14, so the result is 100 + 20 + 14.
    EXPECT_EQ(Evaluate("mix(1, mix(0, 0, 2), twice(x))"), 134);
    EXPECT_EQ(Evaluate("max(1, 2)"), 2);
    EXPECT_EQ(Evaluate("pi"), std::numbers::pi);
    EXPECT_EQ(ErrorOf("broken()"), "Evaluation error: 'broken' has no equation");
    EXPECT_EQ(ErrorOf("ping(1)"), "Evaluation error: function 'ping' calls itself");
    // Evaluated after the failed recursion to show that functions still work once it was refused.
    EXPECT_EQ(Evaluate("twice(4)"), 8);

    const Ref<Equation> equation = Equation::Create("max(a, x) + twice(b)");
    const Equations::Identifiers values{{"a", 1}, {"b", 2}};
    // A first run outside the count. The second gives max(1, 7) + 2 * 2 = 11 and must not
    // allocate.
    equation->Evaluate(values);
    const AllocationCounter allocations;
    EXPECT_EQ(equation->Evaluate(values), 11);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(EquationTablesTest, ValidationFindsCyclesAndBrokenRows) {
    // Both members of the cycle are reported, and broken is reported twice, for its arity and for
    // its source. The rows that clash with built-ins are not mistakes.
    EXPECT_EQ(test::ValidateTables(TABLES),
              "FunctionData: [ping] Function 'ping' calls itself\n"
              "FunctionData: [pong] Function 'pong' calls itself\n"
              "FunctionData: [broken,Arity] = {0} Data.Validate.Int.MinAttribute Min: 1\n"
              "FunctionData: [broken] Cannot parse Equation: Invalid token: (");
}

} // namespace
