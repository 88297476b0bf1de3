/*
 * Drives the variant director through server replies, a direct assignment and a debug option, and
 * checks what it then holds. Most tests run a full update by queueing a reply, starting the update
 * and stepping until it is complete. A restart is played by destroying the instance and asking for
 * it again, so what is read afterwards must have outlived the object.
 */
#include "app/login/data_variant_director.h"

#include "data/variants/data_debug_options.h"
#include "support/rpc_test.h"

namespace {

class DataVariantDirectorTest : public RpcTest {
protected:
    // Asked for anew at each use, so no test holds on to a director that Destroy has ended.
    static Ref<DataVariantDirector> Variants() { return DataVariantDirector::Instance(); }

    // The reply must be queued before the update starts. The first assertion shows that the update
    // does not finish within the starting call.
    void Recheck(const std::string& reply) {
        Answer(reply);
        Variants()->StartUpdatingVariant();
        ASSERT_FALSE(Variants()->IsVariantUpdateComplete());
        ASSERT_TRUE(StepUntil([] { return Variants()->IsVariantUpdateComplete(); }));
    }
};

TEST_F(DataVariantDirectorTest, AnAssignmentIsAnnouncedAndOutlastsARestart) {
    // Static, so the actions can reach it without capturing a local that ends with the test.
    static std::vector<std::string> heard;
    for (const auto kind : {DataVariantMessage::Type::Changed, DataVariantMessage::Type::Changing}) {
        DataVariantMessage::RegisterAction(kind, [kind](const DataVariantDirector::ABTestRecord& record) {
            heard.push_back(Concat(kind, " ", record.Variant));
        });
    }
    EXPECT_FALSE(Variants()->Initialized());
    Recheck(R"({"payload": {"abtest": {"variant": "Winter", "test_name": "Snow", "test_group": 2}}})");
    // Only the group differs, 3 after 2, so no further message is heard. Changing still carries
    // the old variant and Changed the new one.
    Recheck(R"({"payload": {"abtest": {"variant": "Winter", "test_name": "Snow", "test_group": 3}}})");
    EXPECT_THAT(heard, testing::ElementsAre("Changing Base", "Changed Winter"));

    Director::Destroy<DataVariantDirector>();
    EXPECT_EQ(Variants()->Variant(), "Winter");
    EXPECT_EQ(Variants()->AudienceName(), "na");
    EXPECT_EQ(Variants()->TestGroup(), u'B');
    EXPECT_TRUE(Variants()->IsParticipating());

    // An empty record ends the participation and brings back Base.
    Recheck(R"({"payload": {"abtest": {}}})");
    EXPECT_EQ(Variants()->Variant(), "Base");
    EXPECT_FALSE(Variants()->IsParticipating());
}

TEST_F(DataVariantDirectorTest, AFailedRecheckCompletesAndKeepsTheAssignment) {
    Variants()->SetVariant("Winter", "Snow", "All", 1);
    Director::Destroy<DataVariantDirector>();
    Recheck("not json");
    TakeErrors();
    EXPECT_TRUE(Variants()->Initialized());
    EXPECT_EQ(Variants()->Variant(), "Winter");
}

TEST_F(DataVariantDirectorTest, OnlyAVariantOfATestNeedsAHotfix) {
    // Different names alone are not enough: FreeToPlay after LiveOps needs nothing, while Base
    // after Winter does, since leaving a test counts too.
    for (const auto& [assigned, loaded, required] : {std::tuple{"FreeToPlay", "LiveOps", false},
                                                     {"Base", "Winter", true},
                                                     {"Winter", "Tavorin", true},
                                                     {"Winter", "Winter", false}}) {
        Variants()->SetVariant(assigned, "na", "na", 0);
        EXPECT_EQ(Variants()->IsHotfixRequired(loaded), required) << assigned << " after " << loaded;
    }
}

TEST_F(DataVariantDirectorTest, TheDebugOptionDecidesWithoutTheServer) {
    // No reply is queued here, so the variant has to be in place as soon as the call returns.
    Data::DebugOptions::IncludeVariants.SetString("Winter");
    Variants()->StartUpdatingVariant();
    EXPECT_EQ(Variants()->Variant(), "Winter");

    Data::DebugOptions::IncludeVariants.Clear();
    Variants()->StartUpdatingVariant();
    EXPECT_EQ(Variants()->Variant(), "Base");
    EXPECT_TRUE(Variants()->IsVariantUpdateComplete());
    EXPECT_FALSE(Service().ProcessingRequests());
}

} // namespace
