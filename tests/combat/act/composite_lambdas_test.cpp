/*
 * Builds number and direction providers from text and evaluates them without any unit, so that the
 * results come from the fixed positions or from the providers' defaults.
 */
#include <gmock/gmock.h>

#include "combat/act/composite_lambdas.h"
#include "engine/reflect/register.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

namespace {

struct FixedPosition : PolePositionLambda {
    Vector3 EvaluatePoling(const Ref<Unit>&) const override { return At; }
    Vector3 At;
};

} // namespace

// Registration lets the text name this type and set its At field.
QUOR_REGISTER(FixedPosition) {
    QUOR_FIELDS(At);
}

namespace {

using CompositeLambdasTest = EngineTest;

TEST_F(CompositeLambdasTest, ProvidersCombineAndFallBackOnTheirDefaults) {
    const UnitParams params(nullptr, nullptr, nullptr);
    const auto number = [&](std::string_view kind, std::string_view fields) {
        const std::string between =
            R"(Position1: { FixedPosition: {} }, Position2: { FixedPosition: { At: [-3, 12, 4] } },)";
        // The first position stays at the origin. To (-3, 12, 4) the default distance leaves out
        // the height: the root of 9 + 16 is 5. With XYZ, 144 is added and the root of 169 is 13.
        return Cast<BaseFloatLambda>(test::BuildAsset(Concat("{", kind, ": {", between, fields, "} }")))
            ->Evaluate(params);
    };
    EXPECT_FLOAT_EQ(number("DistanceFloatLambda", ""), 5);
    EXPECT_FLOAT_EQ(number("DistanceFloatLambda", R"(CheckType: "XYZ")"), 13);
    EXPECT_FLOAT_EQ(number("DistanceFloatAxisLambda", R"(ResultType: "Relative")"), -3);

    const auto direction = [&](std::string_view source) {
        return Cast<BaseDirectionLambda>(test::BuildAsset(source))->Evaluate(params);
    };
    // The constant direction defaults to forward, and a turn of 90 degrees about y makes it right.
    EXPECT_THAT(
        direction("{ OffsetDirectionLambda: { Offset: [0, 90, 0], Direction: { ConstantDirectionLambda: {} } } }"),
        test::Near(engine::Axis::Right));
    EXPECT_EQ(direction("{ FromToDirectionLambda: { From: { FixedPosition: {} }, To: { FixedPosition: {} } } }"),
              Vector3());
    EXPECT_EQ(direction("{ UnitDirectionLambda: { Unit: { MeUnitLambda: {} } } }"), engine::Axis::Forward);
}

} // namespace
