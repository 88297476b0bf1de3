/*
 * Checks how registered types are read from JSON, written back, cloned and queried. The sample
 * types are described by registrations that list their fields, keys, marks and methods, and the
 * serializer, the cloner and the type table work from these descriptions. The reading tests
 * compare three sets of options: the default wants full names and every field, the authored one
 * takes short names and partial objects, and the tolerant one converts or skips what does not fit.
 * Errors are compared as whole messages, path included.
 */
#include "engine/reflect/serializer.h"

#include "engine/base/containers.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/field_shorthand.h"
#include "engine/reflect/marks.h"
#include "engine/reflect/register.h"
#include "support/engine_test.h"

using engine::FromJson;
using engine::Json;
using engine::ReadOptions;
using engine::ToJson;

namespace sample {

// Fire and Ice are separate bits, so 3 means both; it is written as a number by default and as
// "Fire, Ice" by name.
enum class Element { None = 0, Fire = 1, Ice = 2 };

// Carries no data: its presence on a field is what the writer's OmitMark option looks for.
struct Secret {};
struct Limit {
    int Most;
};
// Derives from Limit so that a search for Limit also finds this mark.
struct HardLimit : Limit {};

template <class T>
struct Span {
    T Low{};
    T High{};

    QUOR_TEMPLATE_TYPE(Span) { QUOR_FIELDS(Low, High); }
};

// A field of this type holds any registered implementation. JSON names the concrete type either by
// "$type" or, in the authored form, by a single key around the fields, as in {"Burn": {...}}.
class IEffect : public virtual Object {
public:
    virtual int Strength() const = 0;
};

class Burn : public IEffect {
    QUOR_TYPE(Burn);

public:
    int Strength() const override { return m_Damage; }

private:
    // Private, so the tests get a Burn by reading JSON or through its Type.
    Burn() = default;
    // Doubles the damage as many times as asked: 1 shifted by 3 gives 8.
    void Double(int times) { m_Damage <<= times; }

    int m_Damage = 1;
};

struct Item : virtual Object {
    std::string m_Name;
};

struct Wand : Item {
    uint8_t m_Charges = 3;
    Element m_Element = Element::None;
    std::optional<float> m_Range;
    std::vector<Ref<IEffect>> m_Effects;
    Ref<IEffect> m_Favourite;
    // Keeps the order of insertion, so a map read with Ice before Fire is written back that way.
    OrderedMap<Element, Span<int>> m_Damage;
    std::string m_Word;
};

struct Quiver : virtual Object {
    std::vector<std::string> m_Arrows;
    int m_Size = 0;
};

struct Bow {
    Ref<Quiver> m_Quiver;
};

/// A value that keeps its parts' total beside them, made once they are filled.
struct Tally {
    std::vector<int> m_Parts;
    // Not registered as a field, so it is neither read nor written; -1 shows that the total has
    // not been made yet.
    int m_Total = -1;
};

struct Ledger : virtual Object {
    std::vector<Tally> m_Tallies;
};

} // namespace sample

QUOR_FLAG_ENUM(sample::Element, None, Fire, Ice);

QUOR_REGISTER(sample::Burn) {
    // The inner braces fill the Limit base, so Most is 9.
    QUOR_FIELD(m_Damage).Mark(sample::HardLimit{{9}});
    QUOR_METHOD(Double);
}

QUOR_REGISTER(sample::Item) {
    // Set on the base type: Wand does not have the mark itself, and only an inherited lookup finds
    // it.
    type.Mark(sample::Limit{5});
    QUOR_FIELD(m_Name).Key("name");
}

QUOR_REGISTER(sample::Wand) {
    QUOR_FIELDS(m_Charges, m_Element, m_Range, m_Effects, m_Favourite, m_Damage);
    QUOR_FIELD(m_Word).Mark(sample::Secret{});
}

QUOR_REGISTER(sample::Quiver) {
    // Lets a bare list of arrows, or a single text, stand for the whole quiver. Bow does the same
    // with its quiver, so the two chain: "a" read as a Bow ends up as a quiver with one arrow.
    type.Mark(engine::FieldShorthand{"m_Arrows"});
    QUOR_FIELDS(m_Arrows, m_Size);
}

QUOR_REGISTER(sample::Tally) {
    // Called with an untyped pointer to the filled Tally. The total is reset first, so neither the
    // initial -1 nor an older sum is counted in.
    type.Mark(engine::AfterFill{[](void* value) {
        auto& tally = *static_cast<sample::Tally*>(value);
        tally.m_Total = 0;
        for (const int part : tally.m_Parts) tally.m_Total += part;
    }});
    QUOR_FIELDS(m_Parts);
}

QUOR_REGISTER(sample::Ledger) {
    QUOR_FIELDS(m_Tallies);
}

QUOR_REGISTER(sample::Bow) {
    type.Mark(engine::FieldShorthand{"m_Quiver"});
    QUOR_FIELDS(m_Quiver);
}

namespace {

using namespace sample;

// Has to match the writer's output character for character: no spaces, the inherited name first,
// and "$type" ahead of the fields it describes.
constexpr std::string_view FullWand =
    R"({"name":"Ash","m_Charges":7,"m_Element":3,"m_Range":0.1,"m_Effects":[{"$type":"sample.Burn","m_Damage":4},)"
    R"(null],"m_Favourite":null,"m_Damage":{"Ice":{"Low":1,"High":2},"Fire":{"Low":3,"High":4}},"m_Word":"hush"})";

// Turns the outcome into text so that cases can sit in a table. Only serialization errors are
// caught; anything else thrown fails the test.
std::string ErrorOf(std::string_view text, const ReadOptions& options) {
    try {
        FromJson<Ref<Wand>>(Json::Parse(text), options);
    } catch (const engine::SerializationException& error) {
        return error.what();
    }
    return "no error";
}

TEST(SerializerTest, WritesBackWhatItReadInTheSameOrder) {
    const auto wand = FromJson<Ref<Wand>>(Json::Parse(FullWand));
    EXPECT_EQ(wand->m_Effects[0]->Strength(), 4);
    EXPECT_EQ(ToJson(wand).Dump(), FullWand);

    const Json plain =
        ToJson(wand, {.Tags = engine::TypeTags::None, .EnumsByName = true, .OmitMark = &TypeOf<Secret>()});
    EXPECT_EQ(plain.At("m_Element"), Json("Fire, Ice"));
    EXPECT_FALSE(plain.Find("m_Word"));
    EXPECT_FALSE(plain.At("m_Effects").Items()[0].Find("$type"));
}

TEST(SerializerTest, ErrorsNameTheField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Charges": 256})", "Charges: 256 is out of range"},
        {R"({"Charges": "2"})", "Charges: expected an integer, found string"},
        {R"({"Element": "Mud"})", "Element: 'Mud' is not a Element"},
        {R"({"Colour": 1})", "Colour: Wand has no such field"},
        {R"({"Effects": [null, {"Burn": {"Damage": []}}]})", "Effects[1].Damage: expected an integer, found array"},
        {R"({"Effects": [{"$type": "Wand"}]})", "Effects[0]: Wand is not a IEffect"},
        {R"({"Favourite": {"Frost": {}}})", "Favourite: unknown type 'Frost'"},
        {R"({"Damage": {"Fire": {"Low": true}}})", "Damage.Fire.Low: expected an integer, found boolean"},
        {"[]", "expected an object, found array"},
    };
    // The authored options take "Charges" for m_Charges, and the messages use the same short
    // names. A type's name used as a key is left out of the path: the third "Effects" level reads
    // Effects[1].Damage, without Burn.
    for (const auto& [text, error] : cases) EXPECT_EQ(ErrorOf(text, ReadOptions::Authored()), error);
    // The default options want every field, and m_Charges is the first one absent after the name.
    EXPECT_EQ(ErrorOf(R"({"name": "Ash"})", {}), "m_Charges: is missing");
}

TEST(SerializerTest, ReportsEachFaultWithItsPathAndReadsTheRest) {
    std::vector<std::string> faults;
    ReadOptions options = ReadOptions::Authored();
    // With a Report set, a fault is handed over instead of thrown and reading goes on. A faulty
    // part costs only itself: the first effect keeps its place in the list, and High is read
    // although Low beside it failed.
    options.Report = [&](const engine::SerializationException& fault) { faults.emplace_back(fault.what()); };
    const auto wand = FromJson<Ref<Wand>>(
        Json::Parse(R"({"Charges": 256, "Effects": [{"Burn": {"Damage": []}}, {"Burn": {"Damage": 4}}],
                        "Damage": {"Fire": {"Low": true, "High": 5}}, "Range": 2})"),
        options);
    EXPECT_THAT(faults, testing::ElementsAre("Charges: 256 is out of range",
                                             "Effects[0].Damage: expected an integer, found array",
                                             "Damage.Fire.Low: expected an integer, found boolean"));
    ASSERT_EQ(wand->m_Effects.size(), 2u);
    EXPECT_EQ(wand->m_Effects[1]->Strength(), 4);
    EXPECT_EQ(wand->m_Damage.at(Element::Fire).High, 5);
    EXPECT_EQ(wand->m_Range, 2.0f);
}

TEST(SerializerTest, ReadsAFieldShorthandAsItsOneField) {
    const std::pair<const char*, std::vector<std::string>> forms[] = {
        {R"(["a", "b"])", {"a", "b"}},
        {R"("a")", {"a"}},
        {R"({"m_Quiver": {"m_Arrows": ["a"], "m_Size": 2}})", {"a"}},
        {R"({"m_Quiver": ["a", "b"]})", {"a", "b"}},
    };
    // The four forms are both shorthands at once, a lone text, everything spelled out, and the
    // quiver's shorthand alone.
    for (const auto& [text, arrows] : forms) {
        EXPECT_EQ(FromJson<Bow>(Json::Parse(text), ReadOptions::Authored()).m_Quiver->m_Arrows, arrows) << text;
    }

    const auto errorOf = [](std::string_view text, const ReadOptions& options) {
        try {
            FromJson<Bow>(Json::Parse(text), options);
        } catch (const engine::SerializationException& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // The path names the fields that the shorthand skipped, though the text holds no more than a
    // list.
    EXPECT_EQ(errorOf("[1]", ReadOptions::Authored()), "m_Quiver.m_Arrows[0]: expected a text, found integer");
    // Shorthand works under the default options too, but it fills only the one field, so m_Size
    // counts as missing.
    EXPECT_EQ(errorOf(R"(["a"])", {}), "m_Quiver.m_Size: is missing");
}

TEST(SerializerTest, ToleratesWhatAServerMaySend) {
    // Covers a key in another case, a number where text is due, a null that leaves the default of
    // 3, a number given as text, and an unknown field that is passed over.
    const auto wand = FromJson<Ref<Wand>>(
        Json::Parse(R"({"NAME": 12, "m_Charges": null, "m_Range": "2.5", "new": {}})"), ReadOptions::Tolerant());
    EXPECT_EQ(wand->m_Name, "12");
    EXPECT_EQ(wand->m_Charges, 3);
    EXPECT_EQ(wand->m_Range, 2.5f);
}

TEST(ClonerTest, CopiesInlineObjectsOnceEach) {
    const auto wand = FromJson<Ref<Wand>>(Json::Parse(FullWand));
    // Makes two fields share one object, to see whether the copy shares in the same way.
    wand->m_Favourite = wand->m_Effects[0];
    const Ref<Wand> copy = engine::Clone(wand);
    EXPECT_EQ(ToJson(copy), ToJson(wand));
    EXPECT_NE(copy->m_Favourite, wand->m_Favourite);
    // The copy has its own effect, but a single one for both places, so the object was cloned once
    // and not once per reference.
    EXPECT_EQ(copy->m_Favourite, copy->m_Effects[0]);
}

TEST(ClonerTest, AValueTypeMakesWhatItKeepsBesideItsFieldsOnceReadOrCloned) {
    const auto ledger = FromJson<Ref<Ledger>>(Json::Parse(R"({"m_Tallies": [{"m_Parts": [1, 2]}, {"m_Parts": []}]})"));
    ASSERT_EQ(ledger->m_Tallies.size(), 2U);
    EXPECT_EQ(ledger->m_Tallies[0].m_Total, 3);
    EXPECT_EQ(ledger->m_Tallies[1].m_Total, 0);
    // A copy is made again from its own parts, not carried over.
    ledger->m_Tallies[0].m_Total = -1;
    const Ref<Ledger> copy = engine::Clone(ledger);
    EXPECT_EQ(copy->m_Tallies[0].m_Total, 3);
}

TEST(TypeTest, KnowsBasesMarksAndMethods) {
    // Looks the type up by its short name among those that fit IEffect.
    const engine::Type& burn = *engine::TypeTable::Find("Burn", TypeOf<IEffect>());
    EXPECT_TRUE(TypeOf<IEffect>().IsInterface());
    EXPECT_FALSE(burn.IsA<Item>());
    EXPECT_EQ(burn.FindField("m_Damage")->FindMark<Limit>()->Most, 9);
    EXPECT_FALSE(TypeOf<Wand>().HasMark<Limit>());
    EXPECT_EQ(TypeOf<Wand>().FindInheritedMark<Limit>()->Most, 5);

    const Ref<IEffect> effect = Cast<IEffect>(burn.Create());
    const int times = 3;
    const engine::Value argument = engine::Value::Of(times);
    // The method is private in C++ but can be called through its registration. A new Burn has
    // damage 1, and doubling it three times gives 8.
    burn.Methods().at(0)->Invoke(engine::Value::Of(*effect), {&argument, 1});
    EXPECT_EQ(effect->Strength(), 8);
}

} // namespace
