/*
 * Reads engine values from the short JSON forms that people write, sends others from value to text
 * and back, and expects malformed text to throw. All reading goes through one helper that parses
 * the text and converts it with the authored options.
 */
#include "engine/base/curve.h"
#include "engine/base/date_time.h"
#include "engine/reflect/serializer.h"
#include "support/near.h"

namespace engine {
namespace {

template <class T>
T Read(std::string_view text) {
    return FromJson<T>(Json::Parse(text), ReadOptions::Authored());
}

template <class T>
void ExpectRoundTrip(const T& value) {
    const std::string text = ToJson(value).Dump();
    EXPECT_TRUE(Read<T>(text) == value) << text;
}

TEST(ValueForms, ReadWhatPeopleWrite) {
    EXPECT_EQ(Read<Vector2>(R"({"y": 2, "x": 1})"), Vector2(1, 2));
    EXPECT_THAT(Read<Quaternion>("[0, 90, 0]") * Axis::Forward, test::Near(Axis::Right));
    EXPECT_EQ(Read<Color>(R"("#ff000080")"), Color::FromBytes(255, 0, 0, 128));
    EXPECT_FLOAT_EQ(Read<Curve>(R"("ease-in")").Evaluate(0.5f), 0.25f);
    // The keys span 0 to 3, so looping takes 4.5 to 1.5, a quarter of the way from 4 down to 0,
    // which is 3.
    EXPECT_FLOAT_EQ(Read<Curve>(R"({"keys": [[0, 0], [1, 4], [3, 0]], "after": "Loop"})").Evaluate(4.5f), 3);
    // Three colours without times lie at 0, 0.5 and 1, so 0.25 is midway between black and white.
    EXPECT_EQ(Read<Gradient>(R"(["#000", "#fff", "#f00"])").Evaluate(0.25f), Color::Gray);
}

TEST(ValueForms, LoseNothing) {
    // JSON has no number for infinity, so this key needs a form of its own to survive the trip.
    Curve step({{0, 1, 0, Infinity}, {0.3f, 2}});
    step.PreWrap = CurveWrap::PingPong;
    ExpectRoundTrip(step);
    ExpectRoundTrip(Euler(10, 20, 30));
    ExpectRoundTrip(Rect(1, 2, 3, 4.1f));
    ExpectRoundTrip(Gradient(Color::Red, Color(2, 0.123f, 0)));
    ExpectRoundTrip(DateTime::MaxValue());
    ExpectRoundTrip(TimeSpan(-1, 2, 3, 4, 5));
}

TEST(ValueForms, RefuseMistakes) {
    EXPECT_THROW(Read<Vector3>("[1, 2]"), SerializationException);
    // 3000000000 is above 2147483647, the largest signed 32-bit integer, and must throw rather
    // than wrap.
    EXPECT_THROW(Read<Vector2Int>("[1, 3000000000]"), SerializationException);
    EXPECT_THROW(Read<Color>(R"("ff0000")"), SerializationException);
    for (const char* text : {R"("bouncy")", "[[1, 0], [0, 1]]", R"([["NaN", 0]])", R"({"keys": 1, "loop": true})"}) {
        EXPECT_THROW(Read<Curve>(text), SerializationException) << text;
    }
}

} // namespace
} // namespace engine
