#include <optional>
#include <utility>

#include "core/options/quor_debug_options.h"
#include "data/values/global_tunables.h"
#include "data/values/so_definable_values.h"
#include "data/values/so_value.h"
#include "data/values/so_value_ref_count.h"
#include "data/values/tunable_value.h"
#include "engine/base/strings.h"
#include "engine/base/version.h"
#include "engine/reflect/serializer.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using DataValuesTest = EngineTest;

template <class T>
T Authored(std::string_view text, const Ref<Object>& asset = nullptr) {
    engine::ReadOptions options = engine::ReadOptions::Authored();
    options.Resolve = [&](const engine::Json&, const engine::Type&) { return asset; };
    return engine::FromJson<T>(engine::Json::Parse(text), options);
}

TEST_F(DataValuesTest, GlobalTunablesFallBackToTheirDefaults) {
    EXPECT_EQ(GlobalTunableDB::NotificationGap(), 15);
    test::LoadTables({{"GlobalTunableData", R"(ID,Value
        NotificationGap,12.5
        DefaultSeed,T
        ItemMaxLimit,999999999
        MailUpdatePeriod,45
        ClientVersionValidation,.12)"}});
    EXPECT_EQ(GlobalTunableDB::NotificationGap(), 12);
    EXPECT_EQ(GlobalTunableDB::GetFloat("NotificationGap", 0), 12.5f);
    EXPECT_EQ(GlobalTunableDB::GetInt("DefaultSeed", 9), 0);
    EXPECT_EQ(GlobalTunableDB::ItemMaxLimit(), 999999999);
    EXPECT_EQ(GlobalTunableDB::NotificationMinDelay(), 240);
    const std::vector<std::string> version = engine::Split(engine::ApplicationVersion, '.');
    EXPECT_EQ(GlobalTunableDB::ClientVersionValidation(), version[0] + "." + version[1] + ".12");

    EXPECT_EQ(GlobalTunableDB::MailPolling(), 45);
    QuorDebugOptions::PollFrequently.Set();
    EXPECT_EQ(GlobalTunableDB::MailPolling(), 10);
}

TEST_F(DataValuesTest, OnlyTheFirstMissingRequiredTunableIsReported) {
    EXPECT_EQ(test::ValidateTables({{"GlobalTunableData", "ID,Value\nHealthGlobeThreshold,1"}}),
              "GlobalTunableData: At item with ID WaitForReviveSec is required and was not found");
}

TEST_F(DataValuesTest, TheStarterTablesLoadInEveryBuiltInVariant) {
    for (const char* variant : {"Base", "LiveOps", "FreeToPlay", "Tavorin"}) {
        test::LoadStarterTables({}, variant);
        EXPECT_EQ(DBManager::Variant(), variant);
        EXPECT_EQ(GlobalTunableDB::Instance()->OnDataValidate(), "");
    }
}

TEST_F(DataValuesTest, AStatCellIsAFlagANumberOrAText) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "0 0 False "},         {"T", "1 1 True "},       {"F", "0 0 False "},
        {"0.4", "0 0.4 False "},    {"3.5", "4 3.5 True "},   {"-3", "-3 -3 False "},
        {"true", "0 0 False true"}, {"NaN", "0 0 False NaN"}, {"1,5", "0 0 False 1,5"}};
    for (const auto& [cell, readings] : cases) {
        const auto value = TunableValue::CreateFromRawString(cell);
        EXPECT_EQ(
            Format("{0} {1} {2} {3}", value.IntValue(), value.FloatValue(), value.BoolValue(), value.StringValue()),
            readings);
    }
}

TEST_F(DataValuesTest, OverridesAreFoundByNameAndKeepTheirModifiers) {
    auto values = Authored<SODefinableValues>(R"({"Values": [
        {"Name": "Count", "ValueType": "Int", "Int": 7,
         "Float": {"DefaultValue": 1, "Modifiers": [{"Type": "Add", "ModValue": 2}, {"Type": "Multiply", "ModValue": 3}]}},
        {"Name": "Spread", "Object": "Asset"}]})",
                                              New<SOIntValue>());
    const SODefinableValue speed("Speed", 2.5f);
    EXPECT_EQ(values.GetInt(speed, nullptr), 2);
    EXPECT_EQ(values.GetFloat({"Count", 0.5f}, nullptr), 9);
    EXPECT_TRUE(values.GetDataAsset({"Spread", 0}));
    EXPECT_FALSE(values.GetSceneObject({"Spread", 0}));

    values.EditorSetDefaults({speed, {"Count", 1}});
    EXPECT_THAT(values.Values(), testing::ElementsAre(SODefinableValue("Count", 0), speed));
    EXPECT_EQ(values.GetInt({"Count", 1}, nullptr), 7);
    EXPECT_EQ(values.GetFloat({"Speed", 0.0f}, nullptr), 2.5f);
}

TEST_F(DataValuesTest, AKeptAnswerFollowsTheConstantsNameAndTheSetsEdits) {
    auto values = Authored<SODefinableValues>(R"({"Values": [
        {"Name": "Count", "ValueType": "Int", "Int": 7}, {"Name": "Range", "ValueType": "Int", "Int": 3}]})");
    // One storage place that holds constants of different names in turn, as temporaries do, made there anew or
    // assigned over.
    std::optional<SODefinableValue> slot;
    bool assign = false;
    for (const auto& [name, expected] :
         {std::pair{"Count", 7}, {"Range", 3}, {"Speed", 5}, {"Count", 7}, {"Range", 3}, {"Count", 7}}) {
        if (std::exchange(assign, !assign) && slot) {
            *slot = SODefinableValue(name, 5);
        } else {
            slot.emplace(name, 5);
        }
        EXPECT_EQ(values.GetInt(*slot, nullptr), expected) << name;
        EXPECT_EQ(values.GetInt(*slot, nullptr), expected) << name << ", read again";
    }
    const SODefinableValue count("Count", 1);
    const SODefinableValue range("Range", 1);
    EXPECT_EQ(values.GetInt(range, nullptr), 3);
    // A copy keeps the answers of its set; an edit that moves the overrides drops them.
    const SODefinableValues copy = values;
    values.EditorSetDefaults({range, count});
    EXPECT_EQ(values.GetInt(range, nullptr), 3);
    EXPECT_EQ(values.GetInt(count, nullptr), 7);
    values.EditorSetDefaults({count});
    EXPECT_EQ(values.GetInt(range, nullptr), 1);
    EXPECT_EQ(copy.GetInt(range, nullptr), 3);
}

TEST_F(DataValuesTest, AValueReferencePrefersItsAsset) {
    const Ref<SOIntValue> ten = New<SOIntValue>();
    engine::ReadJson(engine::Json::Parse(R"({"m_Value": 10})"), engine::Value::Of(*ten));
    EXPECT_EQ(Authored<SOInt>("3").Value(), 3);
    EXPECT_EQ(Authored<SOInt>(R"("Ten")", ten).Value(), 10);

    using Required = SOValueRefNonNull<SOIntValue, int>;
    EXPECT_EQ(Required().Name(), "NULL");
    EXPECT_EQ(Authored<Required>(R"("Ten")", ten).Value(), 10);
    EXPECT_EQ(Authored<SORef<SOIntValue>>("null").ToString(), "None");

    using Tag = SOBaseValueRef<SOIntValue>;
    EXPECT_TRUE(Tag().IsNull());
    EXPECT_EQ(Tag().ToString(), "NULL");
    EXPECT_EQ(Authored<Tag>(R"("Ten")", ten).Reference(), ten);
}

TEST_F(DataValuesTest, TheHighestClaimDecides) {
    SOValueRefCount claims;
    claims.Add(1, 5);
    claims.Add(2, 3);
    EXPECT_FALSE(claims.Allowed(4));
    EXPECT_TRUE(claims.Allowed(5));
    claims.Add(1, 2);
    EXPECT_EQ(claims.GetPriority(), 3);
    claims.Remove(2);
    claims.Add(1, -4);
    EXPECT_EQ(claims.GetPriority(), 0);
}

} // namespace
