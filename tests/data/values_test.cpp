/*
 * Checks how authored values are read: global tunables with their defaults, stat cells, references
 * to value assets, and claims with priorities. Tables come from sheet text and assets from JSON,
 * and the tests compare the typed readings.
 */
#include <utility>

#include "core/options/quor_debug_options.h"
#include "data/values/global_tunables.h"
#include "data/values/so_value.h"
#include "data/values/so_value_ref_count.h"
#include "data/values/tunable_value.h"
#include "engine/base/strings.h"
#include "engine/base/version.h"
#include "engine/reflect/serializer.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

using DataValuesTest = EngineTest;

TEST_F(DataValuesTest, GlobalTunablesFallBackToTheirDefaults) {
    // No table is loaded yet, so this is the built-in default.
    EXPECT_EQ(GlobalTunableDB::NotificationGap(), 15);
    test::LoadTables({{"GlobalTunableData", R"(ID,Value
        NotificationGap,12.5
        DefaultSeed,T
        ItemMaxLimit,999999999
        MailUpdatePeriod,45
        ClientVersionValidation,.12)"}});
    // 12.5 becomes 12 here and 3.5 becomes 4 in the stat cells below: halves go to the even
    // number.
    EXPECT_EQ(GlobalTunableDB::NotificationGap(), 12);
    EXPECT_EQ(GlobalTunableDB::GetFloat("NotificationGap", 0), 12.5f);
    // A cell that is present but not a number gives 0, not the caller's default of 9.
    EXPECT_EQ(GlobalTunableDB::GetInt("DefaultSeed", 9), 0);
    // A 32-bit float would turn this into 1000000000, so the integer must not be read by way of
    // one.
    EXPECT_EQ(GlobalTunableDB::ItemMaxLimit(), 999999999);
    EXPECT_EQ(GlobalTunableDB::NotificationMinDelay(), 240);
    const std::vector<std::string> version = engine::Split(engine::ApplicationVersion, '.');
    // A value that starts with a dot is put after the first two parts of the application version:
    // with 3.4.5 the result would be 3.4.12.
    EXPECT_EQ(GlobalTunableDB::ClientVersionValidation(), version[0] + "." + version[1] + ".12");

    EXPECT_EQ(GlobalTunableDB::MailPolling(), 45);
    // The debug option wins over the 45 seconds from the sheet.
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
    // The readings are integer, float, flag and text. 0.4 and -3 both give False, so the flag is
    // not a plain test for non-zero. Whatever is neither T, F nor a number, such as 1,5 with a
    // comma, is kept as text and reads as zero.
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

TEST_F(DataValuesTest, AValueReferencePrefersItsAsset) {
    const Ref<SOIntValue> ten = New<SOIntValue>();
    engine::ReadJson(engine::Json::Parse(R"({"m_Value": 10})"), engine::Value::Of(*ten));
    EXPECT_EQ(test::ReadAuthored<SOInt>("3").Value(), 3);
    // A JSON string names an asset, whose value is then used, while a bare number is the value
    // itself.
    EXPECT_EQ(test::ReadAuthored<SOInt>(R"("Ten")", ten).Value(), 10);

    using Required = SOValueRefNonNull<SOIntValue, int>;
    // An unset reference can still be printed: as NULL for this type and for Tag, as None for
    // SORef.
    EXPECT_EQ(Required().Name(), "NULL");
    EXPECT_EQ(test::ReadAuthored<Required>(R"("Ten")", ten).Value(), 10);
    EXPECT_EQ(test::ReadAuthored<SORef<SOIntValue>>("null").ToString(), "None");

    using Tag = SOBaseValueRef<SOIntValue>;
    EXPECT_TRUE(Tag().IsNull());
    EXPECT_EQ(Tag().ToString(), "NULL");
    EXPECT_EQ(test::ReadAuthored<Tag>(R"("Ten")", ten).Reference(), ten);
}

TEST_F(DataValuesTest, TheHighestClaimDecides) {
    SOValueRefCount claims;
    // Each key holds one claim, and a new Add replaces it: key 1 goes from 5 to 2, which leaves
    // key 2's 3 as the highest. Allowed passes at the highest value itself. With key 2 removed and
    // key 1 at -4, the priority stays at 0.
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
