#include "engine/base/json.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

TEST(Json, KeepsOrderKindsAndTextThroughARoundTrip) {
    const std::string text =
        R"({"z":[1,-9223372036854775808,2.0,1e+30,true,null,[],{}],"a":{"é":"\"\\\n\u0000😀"},"":""})";
    const Json value = Json::Parse(text);
    EXPECT_EQ(value.Dump(), text);
    EXPECT_EQ(Json::Parse(value.Dump(2)), value);
    EXPECT_EQ(Json::Parse(R"({"a":[1],"b":{}})").Dump(2), "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
}

TEST(Json, RefusesBadTextAndSaysWhere) {
    for (const std::string& text :
         std::vector<std::string>{"", "{", "[1,]", R"({"a":1} x)", "\"\xff\"", "1e999", "// note\n1",
                                  std::string("1\0x", 3), std::string(100000, '[')}) {
        Json kept = 7;
        EXPECT_FALSE(Json::TryParse(text, kept)) << text.substr(0, 20);
        EXPECT_EQ(kept, 7);
        EXPECT_THROW(Json::Parse(text), JsonException);
    }
    EXPECT_EQ(Json::Parse("// note\n1", Json::Comments::Allow), 1);
    try {
        Json::Parse("{\n  \"secret\" ?\n}");
        FAIL();
    } catch (const JsonException& error) {
        EXPECT_EQ(std::pair(error.Line(), error.Column()), std::pair(2, 12));
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("secret")));
    }
}

TEST(Json, AlwaysWritesValidText) {
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
    EXPECT_EQ(Json("a\xC3(\xED\xA0\x80").Dump(), "\"a\uFFFD(\uFFFD\uFFFD\uFFFD\"");
    EXPECT_TRUE(std::isnan(Json::Parse(Json(std::nan("")).Dump()).AsDouble()));
}

TEST(Json, ConvertsOnlyWithoutLoss) {
    EXPECT_EQ(Json(3.0).AsInt64(), 3);
    EXPECT_THROW(Json(3.5).AsInt64(), JsonException);
    EXPECT_THROW(Json::Parse("18446744073709551615").AsInt64(), JsonException);
    EXPECT_THROW(Json("1").AsDouble(), JsonException);
    EXPECT_THROW(Json::Object().At("a"), JsonException);
}

TEST(Json, EditsInPlaceAndLetsTheLastOfEqualKeysCount) {
    Json value = Json::Parse(R"({"a":1,"b":{"c":[2]},"a":3})");
    EXPECT_EQ(value, Json::Parse(R"({"b":{"c":[2.0]},"a":3})"));
    value.Set("b", value.At("b").At("c"));
    EXPECT_TRUE(value.Remove("a"));
    EXPECT_EQ(value.Dump(), R"({"b":[2]})");
    value = std::move(value.At("b"));
    EXPECT_EQ(value.Dump(), "[2]");
}

} // namespace
} // namespace engine
