/*
 * Checks asset collections and fields whose entries are compared by class and name rather than by
 * identity. Gem makes a new object on each call, and Read resolves asset names in a JSON text
 * through it, so lookups must work across separate objects. The name "rare" yields an SORareGem,
 * the one asset class here that is also an IShiny.
 */
#include "core/util/assets/data_asset_dictionary.h"
#include "core/util/assets/serialized_interface.h"
#include "core/util/assets/serialized_type.h"
#include "core/util/assets/so_set.h"
#include "core/util/marks/inspector_marks.h"
#include "engine/base/format.h"
#include "engine/reflect/serializer.h"
#include "support/engine_test.h"

namespace {

class IShiny : public virtual Object {};
class SOGem : public Core::SOCacheName {};
class SORareGem : public SOGem, public IShiny {};
class SOGemSet : public Core::SOSet<SOGem> {};
struct GemPrice : Core::DataAssetDictionary<SOGem, int> {};
class GemPrices : public Core::DataAssetAutoDictionary<GemPrice, SOGem, int> {};

} // namespace

QUOR_REGISTER(SOGem) {}
QUOR_REGISTER(SORareGem) {}
QUOR_REGISTER(SOGemSet) {}
QUOR_REGISTER(GemPrice) {}
QUOR_REGISTER(GemPrices) {}

namespace {

using testing::ElementsAre;
using AssetFieldsTest = EngineTest;

Ref<SOGem> Gem(const std::string& name) {
    const Ref<SOGem> gem = name == "rare" ? Ref<SOGem>(New<SORareGem>()) : New<SOGem>();
    gem->SetName(name);
    return gem;
}

/// Every mention of a name makes another asset of that name.
template <class T>
T Read(std::string_view text) {
    auto options = engine::ReadOptions::Authored();
    options.Resolve = [](const engine::Json& name, const engine::Type&) { return Gem(name.AsString()); };
    return engine::FromJson<T>(engine::Json::Parse(text), options);
}

TEST_F(AssetFieldsTest, AssetsAreEqualByClassAndName) {
    const auto gem = Gem("ruby");
    EXPECT_TRUE(gem->Equals(Gem("ruby")));
    EXPECT_EQ(gem->NameHash(), Gem("ruby")->NameHash());
    gem->SetName("rare");
    // The hash follows a rename and covers the name alone, so two classes share it here while
    // Equals tells them apart.
    EXPECT_EQ(gem->NameHash(), Gem("rare")->NameHash());
    EXPECT_FALSE(gem->Equals(Gem("rare")));
}

TEST_F(AssetFieldsTest, ASetHoldsANameUntilItsLastEntryGoes) {
    auto set = Read<SOGemSet>(R"([null, "ruby", "opal", "ruby"])");
    // An equal opal is already there, so this adds nothing, whereas reading kept both rubies.
    // Remove then takes the first ruby and leaves null, opal, ruby.
    set.Add(Gem("opal"));
    set.Remove(Gem("ruby"));
    EXPECT_EQ(set.ToString(), "SOGemSet(null, opal, ruby, )");
    EXPECT_TRUE(set.Contains(Gem("ruby")));
    set.Remove(Gem("ruby"));
    EXPECT_FALSE(set.Contains(Gem("ruby")));
    EXPECT_FALSE(set.Contains(nullptr));

    const auto other = Read<SOGemSet>(R"(["jade", "opal"])");
    EXPECT_TRUE(set.ContainsAny(other));
    EXPECT_FALSE(set.ContainsAll(other));
    // The set is down to null and opal by now; its null entry is ignored, or this would fail.
    EXPECT_TRUE(other.ContainsAll(set));
}

TEST_F(AssetFieldsTest, ADictionaryKeepsTheFirstOfEqualKeys) {
    const auto prices = Read<GemPrices>(R"([{"key": "ruby", "value": 1}, {"value": 2}, {"key": "ruby", "value": 3}])");
    // The null key is skipped with a warning, and the second ruby makes Init throw; the first
    // ruby's 1 stays readable.
    EXPECT_THROW(prices.Init(), engine::InvalidOperationException);
    EXPECT_THAT(TakeWarnings(), ElementsAre("DataAssetAutoDictionary.Init() Null key"));
    EXPECT_EQ(prices.Get(Gem("ruby")), 1);
    EXPECT_THROW(prices.Get(Gem("opal")), engine::KeyNotFoundException);
    EXPECT_THROW(prices.Get(nullptr), engine::KeyNotFoundException);
}

TEST_F(AssetFieldsTest, AWriteUnderAnEqualKeyIsNotLost) {
    GemPrices prices;
    prices.Set(Gem("ruby"), 1);
    EXPECT_EQ(prices.Get(Gem("ruby")), 1);
    // A different object under an equal key replaces the value in place, so the loop meets ruby
    // once and still first.
    prices.Set(Gem("ruby"), 2);
    prices.Set(Gem("opal"), 3);
    std::string pairs;
    for (const auto& [gem, price] : prices) pairs += Concat(gem, price);
    EXPECT_EQ(pairs, "ruby2opal3");
}

TEST_F(AssetFieldsTest, TypesAndInterfacesAreResolvedAfterReading) {
    const std::string written = engine::ToJson(SerializedType(TypeOf<Core::SOCacheName>())).Dump();
    EXPECT_EQ(Read<SerializedType>(written).Value(), &TypeOf<Core::SOCacheName>());
    // A name that no type has gives null without an error.
    EXPECT_EQ(Read<SerializedType>(R"("Gone")").Value(), nullptr);

    EXPECT_TRUE(Read<SerializedInterfaceT<IShiny>>(R"("rare")").AsInterface());
    // The asset resolves to an SOGem, which is not an IShiny, so the field yields null.
    EXPECT_FALSE(Read<SerializedInterfaceT<IShiny>>(R"("ruby")").AsInterface());
    // Construction itself reports a type argument that is not an interface.
    const SerializedInterfaceT<SOGem> wrong;
    EXPECT_THAT(TakeErrors(),
                ElementsAre(testing::EndsWith("must have an interface type as its generic type. Has SOGem")));
}

TEST_F(AssetFieldsTest, TypeConstraintsLeaveOutTheirOwnType) {
    const DerivedTypeConstraintAttribute derived(TypeOf<SOGem>());
    EXPECT_TRUE(derived.IsTypeValid(TypeOf<SORareGem>()));
    // The type that a constraint names is not a valid choice itself; a type below it is.
    EXPECT_FALSE(derived.IsTypeValid(TypeOf<SOGem>()));
    const InterfaceTypeConstraintAttribute shiny(TypeOf<IShiny>());
    EXPECT_TRUE(shiny.IsTypeValid(TypeOf<SORareGem>()));
    EXPECT_FALSE(shiny.IsTypeValid(TypeOf<IShiny>()));
}

} // namespace
