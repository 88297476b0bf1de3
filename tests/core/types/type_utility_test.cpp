/*
 * Runs type queries, field access by name, field mapping and a keyed store of values against a
 * small family of registered types. The structs come first, then the registrations that give the
 * tests names, fields and marks to look up. IRipens serves as the interface, Produce as its
 * abstract base class, and CrateLabel repeats field names outside that family.
 */
#include "core/types/type_utility.h"

#include "core/types/property_shelf.h"
#include "core/types/reflection_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "support/engine_test.h"

namespace {

struct Edible {};
struct Sweet : Edible {};

struct IRipens : virtual Object {};
struct Produce : IRipens {
    int32_t Weight = 0;
    std::string Origin;
};
struct Berry : Produce {
    Ref<Produce> Neighbour;
};
struct Bramble : Berry {};
struct CrateLabel : virtual Object {
    // Same name as in Produce but 64 bits wide, so the mapper leaves it at 0.
    int64_t Weight = 0;
    std::string Origin;
    Ref<Produce> Neighbour;
};

} // namespace

QUOR_REGISTER(Produce) {
    type.Abstract();
    QUOR_FIELDS(Weight, Origin);
}
QUOR_REGISTER(Berry) {
    // A search for Edible, the base of this mark, finds Berry but not Bramble: marks do not pass
    // to derived types.
    type.Mark(Sweet{});
    QUOR_FIELDS(Neighbour);
}
QUOR_REGISTER(Bramble) {}
QUOR_REGISTER(CrateLabel) {
    QUOR_FIELDS(Weight, Origin, Neighbour);
}

namespace {

using engine::Value;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using TypeUtilityTest = EngineTest;

TEST_F(TypeUtilityTest, TellsInterfacesBasesAndMarksApart) {
    using namespace TypeUtility;
    const engine::Type* berry = &TypeOf<Berry>();
    const engine::Type* bramble = &TypeOf<Bramble>();
    EXPECT_THAT(GetTypesImplementingInterface(TypeOf<IRipens>()), ElementsAre(berry, bramble));
    EXPECT_THAT(GetTypesImplementingInterface(TypeOf<Produce>()), IsEmpty());
    EXPECT_THAT(GetTypesDerivedFrom(TypeOf<IRipens>()), IsEmpty());
    EXPECT_THAT(GetTypesDerivedFrom(*berry), ElementsAre(bramble));
    EXPECT_THAT(GetTypesWithAttribute(TypeOf<Edible>()), ElementsAre(berry));
    EXPECT_EQ(GetTypeByName("Bramble"), bramble);
    EXPECT_EQ(GetTypeByName(""), nullptr);

    // Two classes match in either order, base or derived first, but an interface is not taken for
    // a class that implements it.
    EXPECT_TRUE(TypeExtensionMethods::Is(berry, bramble) && TypeExtensionMethods::Is(bramble, berry));
    EXPECT_TRUE(TypeExtensionMethods::Is<IRipens>(berry));
    EXPECT_FALSE(TypeExtensionMethods::Is<Berry>(&TypeOf<IRipens>()));
}

TEST_F(TypeUtilityTest, SetsOnlyFieldsThatTheValueFits) {
    using ReflectionUtil::TrySetField;
    Berry berry;
    const Ref<Bramble> bramble = New<Bramble>();
    EXPECT_TRUE(TrySetField(&berry, "Weight", Value::Of(7)));
    EXPECT_TRUE(TrySetField(&berry, "Neighbour", Value::Of(bramble)));
    // Values are not converted: a float is refused for an integer field, and a refusal leaves the
    // field as it was.
    EXPECT_FALSE(TrySetField(&berry, "Weight", Value::Of(1.5f)));
    EXPECT_FALSE(TrySetField(&berry, "Neighbour", Value::Of(CrateLabel())));
    EXPECT_FALSE(TrySetField(&berry, "Neighbour", Value::Of(1)));
    EXPECT_FALSE(TrySetField(&berry, "", Value::Of(1)));
    EXPECT_EQ(berry.Weight, 7);
    EXPECT_EQ(berry.Neighbour, bramble);

    EXPECT_TRUE(TrySetField(&berry, "Neighbour", {}));
    EXPECT_FALSE(berry.Neighbour);
}

TEST_F(TypeUtilityTest, MapsFieldsOfTheSameNameAndType) {
    Berry berry;
    berry.Weight = 7;
    berry.Origin = "Hedge";
    berry.Neighbour = New<Bramble>();
    Mapper mapper;
    mapper.AddMapping(TypeOf<Berry>(), TypeOf<Bramble>());
    mapper.AddMapping(TypeOf<Berry>(), TypeOf<CrateLabel>());

    // The second mapping from Berry replaced the first, or the result would be a Bramble. For
    // Neighbour the reference is copied, not the object behind it.
    const Ref<CrateLabel> label = Cast<CrateLabel>(mapper.Map(berry));
    EXPECT_EQ(label->Weight, 0);
    EXPECT_EQ(label->Origin, "Hedge");
    EXPECT_EQ(label->Neighbour, berry.Neighbour);
    // Mappings go by the exact class of the source: the one for Berry does not serve a Bramble.
    EXPECT_FALSE(mapper.Map(Bramble()));
}

TEST_F(TypeUtilityTest, AShelfLogsBadRetrievals) {
    using Shelf = PropertyShelf<int>;
    Shelf::Shelve<std::string>(1, "jam");
    // The getter is called on retrieval, so its exception is logged by TryRetrieve and not thrown
    // here.
    Shelf::Shelve<int>(2, []() -> int { throw engine::IOException("stuck"); });
    EXPECT_EQ(Shelf::Retrieve<std::string>(1), "jam");

    // Starts at 5 so that the 0 at the end shows that failed retrievals reset it.
    int number = 5;
    EXPECT_FALSE(Shelf::TryRetrieve(1, number));
    EXPECT_FALSE(Shelf::TryRetrieve(2, number));
    EXPECT_TRUE(Shelf::Unshelve(1));
    EXPECT_FALSE(Shelf::TryRetrieve(1, number));
    EXPECT_EQ(number, 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Mismatched value types"), HasSubstr("stuck")));
}

} // namespace
