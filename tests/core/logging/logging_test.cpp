/*
 * Checks the string helpers, the developer errors, the log output and the timing of steps. Str has
 * joins that return a text at once and a separate accumulator that keeps its content between calls
 * until Finish. The DebugUtil checks throw in development and log in release, so the same calls
 * are tried under both settings of BuildConfig. Time and frames are stepped by hand, which makes
 * the expected durations exact.
 */
#include "core/build_config.h"
#include "core/logging/debug_logger.h"
#include "core/logging/debug_util.h"
#include "core/logging/exceptions.h"
#include "core/logging/timed_step_logger.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;
namespace DebugUtil = Core::DebugUtil;
namespace Str = Core::Str;

using LoggingTest = EngineTest;

TEST(StrTest, JoinsSkipMissingTextsAndMayNest) {
    const std::optional<std::string> missing;
    const std::vector<std::string> list{"a", "b", "c"};
    // The missing text adds nothing, and the inner call must not disturb the outer one that is
    // still being put together.
    EXPECT_EQ(Str::Build("a", missing, Str::Build("b", "c")), "abc");
    EXPECT_EQ(Str::Build(list), "abc");
    EXPECT_EQ(Str::BuildWithBetweens(", ", list), "a, b, c");
    EXPECT_EQ(Str::BuildWithBetweens(", ", {}), "");
}

TEST(StrTest, TheAccumulatorIsApartFromJoins) {
    Str::AddLine("x");
    // A join is made while the accumulator already holds x. Neither may leak into the other, so
    // the result is x, two line breaks and yz.
    Str::AddNewLine(Str::Build("y", "z"));
    EXPECT_FALSE(Str::IsEmpty());
    // Finish also empties the accumulator. It is shared, so anything left in it would turn up in
    // the next text.
    EXPECT_EQ(Str::Finish(), "x\n\nyz");
    EXPECT_TRUE(Str::IsEmpty());
}

TEST(StrTest, EmptyAndMissingTextsDiffer) {
    // Empty braces stand for a missing text. Two missing texts are equal, but a missing one
    // differs from an empty one, and searching in it finds nothing instead of failing.
    EXPECT_TRUE(Str::Equals({}, {}));
    EXPECT_FALSE(Str::Equals({}, ""));
    EXPECT_FALSE(Str::Contains("abc", ""));
    EXPECT_TRUE(Str::StartsWith("abc", ""));
    EXPECT_FALSE(Str::EndsWith({}, 'a'));
    EXPECT_EQ(Str::LastIndexOf("abca", 'a'), 3);
    EXPECT_EQ(Str::FirstIndexOf({}, 'a'), -1);
}

TEST_F(LoggingTest, DeveloperErrorsThrowInDevelopment) {
    using engine::InvalidOperationException;
    // Without arguments the text is taken as it is, so braces in it are harmless. It is formatted
    // only when there is something to fill in, as in the next check.
    EXPECT_THAT([] { DebugUtil::DevException("slot {0}"); },
                ThrowsMessage<InvalidOperationException>(StrEq("slot {0}")));
    EXPECT_THAT([] { DebugUtil::DevException("slot {0}", 7); },
                ThrowsMessage<InvalidOperationException>(StrEq("slot 7")));
    // An exception passed in is thrown with its own type, so a caller can still catch it by that
    // type.
    EXPECT_THROW(DebugUtil::DevException(engine::KeyNotFoundException("key")), engine::KeyNotFoundException);
    EXPECT_THROW(DebugUtil::ArgumentNullCheck(Ref<Object>(), "cam"), engine::ArgumentNullException);
    EXPECT_THAT([] { DebugUtil::NullCheck(Ref<DebugLogger>()); },
                ThrowsMessage<engine::ArgumentNullException>(HasSubstr("Item of type DebugLogger cannot be null")));
}

TEST_F(LoggingTest, DeveloperErrorsAreLoggedInRelease) {
    Core::BuildConfig::Current().IsRelease = true;
    DebugUtil::DevException("slot {0}");
    // Stands in for a return statement: the error is logged and the caller goes on with the value
    // it supplied, 5.
    EXPECT_EQ(DebugUtil::DevExceptionReturnObject(5, "slot {0}", 7), 5);
    DebugUtil::DevException(engine::KeyNotFoundException("key"));
    DebugUtil::ArgumentNullCheck(Ref<Object>(), "cam");
    EXPECT_FALSE(DebugUtil::NullCheck(Ref<DebugLogger>()));
    // Four entries for five checks: the last, NullCheck, answers with false and logs nothing.
    EXPECT_THAT(TakeErrors(), ElementsAre("slot {0}", "slot 7", "key", "passed a null reference\nParameter name: cam"));
}

TEST_F(LoggingTest, LinesAreColouredOnlyInTheAuthoringTool) {
    const Color orange(1, 0.5f, 0);
    DebugUtil::Log(orange, "a", "b");
    Core::BuildConfig::Current().IsEditor = true;
    DebugUtil::Log(orange, "a", "b");
    DebugLogger("[Name] ").Log("c");
    // The colour is written as hexadecimal bytes, where 0.5 becomes 80, and only with the editor
    // flag set. A DebugLogger line is given no colour, so it stays plain even then.
    EXPECT_THAT(TakeInfos(), ElementsAre("ab", "<color=#FF8000FF>ab</color>", "[Name] c"));
}

TEST_F(LoggingTest, DescribesValues) {
    EXPECT_EQ(DebugUtil::VectorToString({1, 2.5f, -3.25f}), "(1.00, 2.50, -3.25)");
    // Up to six decimals, rounded and without trailing zeros, where the short form has a fixed
    // two.
    EXPECT_EQ(DebugUtil::VectorToStringVerbose({1, 0.1f, 1.23456789f}), "(1, 0.1, 1.234568)");
    // Cut off and not rounded, since rounding would give 1,234.57. The negative value below goes
    // down to -1.24, so the cut is towards the lower number and not towards zero.
    EXPECT_EQ(DebugUtil::TruncatedFloatToString(1234.5678f, 2), "1,234.56");
    EXPECT_EQ(DebugUtil::TruncatedFloatToString(-1.234f, 2), "-1.24");

    const auto root = engine::SceneObject::Create("A");
    const auto leaf =
        engine::SceneObject::Create("C", engine::SceneObject::Create("B", root->GetTransform())->GetTransform());
    // The path lists the parents and leaves out the object itself, so a root has none and C gives
    // .A.B.
    EXPECT_EQ(DebugUtil::GetScenePath(*root), "");
    EXPECT_EQ(DebugUtil::GetScenePath(*leaf), ".A.B");
    EXPECT_STREQ(Quor::Exceptions::ComponentNotFoundException<ExceptionHandler>(leaf).what(),
                 "Could not find component of type: ExceptionHandler attached to C");
}

TEST_F(LoggingTest, AnErrorStepMovesTheClockButStaysOutOfTheSummary) {
    Core::TimedStepLogger logger;
    // These 5 seconds lie before OnStart and must not count, as the clock begins there.
    Step(1, 5);
    logger.OnStart("GameState", "Battle", {}, "Start");
    Step(1, 1);
    logger.LogError("Load", "failed");
    Step(1, 2);
    // The error came at 1 second and the end at 3. The delta is therefore 2, measured from the
    // error and not from the start. The summary adds up the steps it lists, 0 + 2, which is why
    // its total is 2 although 3 seconds have passed.
    logger.OnComplete("done");

    EXPECT_THAT(TakeErrors(), ElementsAre("[GameState][Battle] Load\nfailed\ntime: 1.0s delta: 1.0s"));
    EXPECT_THAT(
        TakeInfos(),
        ElementsAre("[GameState][Battle] Start\ntime: 0.0s delta: 0.0s",
                    "[GameState][Battle] Completed\ndone\ntime: 3.0s delta: 2.0s",
                    "[GameState][Battle]  Timed Results\nTotal Duration: 2.0s\n\nStart\t0.0s\nCompleted\t2.0s\n"));
}

} // namespace

namespace {

// A line that each frame would repeat goes through once a window, and the next one through says how many it stood for.
TEST_F(LoggingTest, ARateLimitLetsOneLineThroughEachWindowAndCountsTheRest) {
    DebugUtil::LogRateLimit limit(1);
    int held = -1;
    ASSERT_TRUE(limit.Allow(held));
    EXPECT_EQ(held, 0);
    // All 30 frames lie within the window of one second. Two refused calls in each make the 60
    // that the next line let through reports.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        EXPECT_FALSE(limit.Allow(held));
        EXPECT_FALSE(limit.Allow(held));
    }
    StepFor(1);
    ASSERT_TRUE(limit.Allow(held));
    EXPECT_EQ(held, 60);
    EXPECT_FALSE(limit.Allow(held));
    StepFor(1.5f);
    ASSERT_TRUE(limit.Allow(held));
    // The count began again after the last line let through, so it holds just the one call refused
    // since then, however long the wait was.
    EXPECT_EQ(held, 1);
}

} // namespace
