/*
 * Checks the JSON value type from text to value and back: what a round trip keeps, which texts are
 * refused and where the error points, and how values convert, compare and change in place. Parse
 * throws on bad text, while TryParse returns false and leaves its target alone.
 */
#include "engine/base/json.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

TEST(Json, KeepsOrderKindsAndTextThroughARoundTrip) {
    const std::string text =
        R"({"z":[1,-9223372036854775808,2.0,1e+30,true,null,[],{}],"a":{"é":"\"\\\n\u0000😀"},"":""})";
    // The lowest 64-bit integer stays exact and 2.0 keeps its fraction, so integers and doubles
    // remain apart in the text.
    const Json value = Json::Parse(text);
    EXPECT_EQ(value.Dump(), text);
    EXPECT_EQ(Json::Parse(value.Dump(2)), value);
    EXPECT_EQ(Json::Parse(R"({"a":[1],"b":{}})").Dump(2), "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
}

TEST(Json, RefusesBadTextAndSaysWhere) {
    // Nesting stops at 128 levels: 129 brackets are refused here, while 128 closed ones parse in a
    // later test. The very deep text must fail in the same orderly way.
    for (const std::string& text :
         std::vector<std::string>{"", "{", "[1,]", R"({"a":1} x)", "\"\xff\"", "1e999", "// note\n1",
                                  std::string("1\0x", 3), std::string(100000, '['), std::string(129, '[')}) {
        Json kept = 7;
        EXPECT_FALSE(Json::TryParse(text, kept)) << text.substr(0, 20);
        EXPECT_EQ(kept, 7);
        EXPECT_THROW(Json::Parse(text), JsonException);
    }
    for (const char* text : {"01", "1.", "-", "tru", "[1 2]", R"({"a" 1})", R"({"a":1,})", "\"a\nb\"", R"("\ud83d")",
                             R"("\ude00")", R"("\u12")", R"("\x")", "\"\xed\xa0\x80\"", "\"abc"}) {
        EXPECT_THROW(Json::Parse(text), JsonException) << text;
    }
    EXPECT_EQ(Json::Parse("// note\n1", Json::Comments::Allow), 1);
    EXPECT_EQ(Json::Parse("/* a\n */ [1 /**/, 2] // b", Json::Comments::Allow), Json::Parse("[1,2]"));
    EXPECT_THROW(Json::Parse("/* a", Json::Comments::Allow), JsonException);
    try {
        Json::Parse("{\n  \"secret\" ?\n}");
        FAIL();
    } catch (const JsonException& error) {
        // Lines and columns count from 1: two spaces, eight characters of quoted key and a space
        // put the question mark in column 12. The message must not quote the document's content.
        EXPECT_EQ(std::pair(error.Line(), error.Column()), std::pair(2, 12));
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("secret")));
    }
}

TEST(Json, ReadsEscapesNumbersAndAByteOrderMark) {
    EXPECT_EQ(Json::Parse(R"("\ud83d\ude00 \u00e9\/\b\f\n\r\t")").AsString(), "😀 é/\b\f\n\r\t");
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF {}"), Json::Object());
    EXPECT_EQ(Json::Parse("-0").GetKind(), Json::Kind::Integer);
    // One below the lowest 64-bit integer no longer fits, so the number is read as a double.
    EXPECT_EQ(Json::Parse("-9223372036854775809").AsDouble(), -0x1p63);
    EXPECT_EQ(Json::Parse("1E-2").AsDouble(), 0.01);
    EXPECT_GT(Json::Parse("1e-320").AsDouble(), 0.0);
    EXPECT_EQ(Json::Parse(std::string(128, '[') + std::string(128, ']')).Size(), 1u);
}

TEST(Json, AlwaysWritesValidText) {
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
    // Each bad byte is replaced by itself: one for the lone lead byte, three for the surrogate.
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
    // The new value lives inside the one it replaces, so it must survive the old one's removal;
    // the move below does the same to the whole document.
    value.Set("b", value.At("b").At("c"));
    EXPECT_TRUE(value.Remove("a"));
    EXPECT_EQ(value.Dump(), R"({"b":[2]})");
    value = std::move(value.At("b"));
    EXPECT_EQ(value.Dump(), "[2]");
}

} // namespace
} // namespace engine
