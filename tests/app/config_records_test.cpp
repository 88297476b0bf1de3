/*
 * Checks how configuration records are chosen by environment, sub-environment and platform, how
 * editing rearranges them, and how packed assets are looked up by class. The first two tests work
 * on an asset built from the text below. The last one packs that text with a hub configuration,
 * whose current environment and sub-environment then decide the value. Errors are collected with
 * TakeErrors, which tells logged refusals apart from thrown ones.
 */
#include "app/config/sdk_configs.h"
#include "core/build_config.h"
#include "core/options/quor_debug_options.h"
#include "engine/assets/resources.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/leftovers.h"
#include "support/source_folder.h"

namespace {

using namespace MasterHarnvik::Configs;
using namespace testing;
using engine::Ref;

// "qa" stands in both records on purpose, so that lookups show which one wins and edits show where
// the tag goes.
constexpr char Asset[] = R"({ AttributionConfigSO: { EnvironmentConfigs: [
    { EnvironmentTags: ["dev", "qa"], Config: { AndroidAppToken: "base" },
      SubConfigs: [{ SubEnv: "a", Config: { AndroidAppToken: "A" } }, { SubEnv: "b", Config: { AndroidAppToken: "B" } }] },
    { EnvironmentTags: ["qa", "prod"], Config: { AndroidAppToken: "live", IOSAppToken: "phone" } },
] } })";

// "none" means that no record was found, while an empty text means a record without a token. The
// cast to a reference throws if the values are of another class.
std::string Token(const ConfigValues& values) {
    return values ? dynamic_cast<const MhAttributionConfig::Config&>(*values).AppToken() : "none";
}

class ConfigRecordsTest : public EngineTest {
protected:
    static Ref<AttributionConfigSO> Build() { return Cast<AttributionConfigSO>(test::BuildAsset(Asset)); }

    // Copies the lists the asset points to, so the result does not change with later edits.
    static std::vector<std::vector<std::string>> Tags(const MHConfigSO& asset) {
        std::vector<std::vector<std::string>> tags;
        for (const auto* list : asset.GetTags()) tags.push_back(*list);
        return tags;
    }
};

TEST_F(ConfigRecordsTest, TheFirstRecordOfAnEnvironmentIsRefinedByTheSubEnvironment) {
    const auto asset = Build();
    // The index is -2 when the environment has a record but not the named sub-environment, and -1
    // when no sub-environment is named or no record matches. Both -2 and an empty name fall back
    // to the base config. Names are case-sensitive, so "Dev" finds nothing.
    const std::tuple<const char*, const char*, const char*, int> cases[] = {{"dev", "b", "B", 1},
                                                                            {"qa", "c", "base", -2},
                                                                            {"qa", "", "base", -1},
                                                                            {"prod", "a", "live", -2},
                                                                            {"Dev", "a", "none", -1}};
    for (const auto& [env, subEnv, token, index] : cases) {
        EXPECT_EQ(Token(asset->ValueForEnvironment(env, subEnv)), token) << env << "/" << subEnv;
        EXPECT_EQ(asset->IndexForSubEnvironment(env, subEnv), index) << env << "/" << subEnv;
    }
    // A record index past the end gives null, but a sub-environment index past the end throws.
    EXPECT_FALSE(asset->ValueForEnvironment(2, 0));
    EXPECT_THROW(asset->ValueForEnvironment(0, 2), engine::OutOfRangeException);

    Core::BuildConfig::Current().Platform = Core::BuildPlatform::IOS;
    EXPECT_EQ(Token(asset->ValueForEnvironment("prod", "")), "phone");
}

TEST_F(ConfigRecordsTest, EditingMovesTagsAndDropsOrphans) {
    const auto asset = Build();
    asset->AddSubEnv("dev", "c");
    asset->RemoveSubEnv("dev", "a");
    // With "a" removed the list is b, c, so index 1 is the added "c", which starts with the token
    // of the base config.
    EXPECT_EQ(Token(asset->ValueForEnvironment(0, 1)), "base");
    asset->AddSubEnv("dev", "b");
    asset->AddSubEnv("dev", "");
    asset->RemoveSubEnv("dev", "a");
    // One error each for the duplicate "b", the empty name and the removal of "a", which is
    // already gone.
    EXPECT_THAT(TakeErrors(), SizeIs(3));
    EXPECT_THROW(asset->AddSubEnv("nowhere", "a"), engine::OutOfRangeException);
    EXPECT_THROW(asset->AddTag(2, "dev"), engine::OutOfRangeException);

    asset->AddTag(1, "qa");
    asset->AddTag(0, "dev");
    // A tag belongs to one record: "qa" left the first record and was appended to the second.
    // Adding "dev" to the record that already holds it changes nothing, although it is that
    // record's only tag.
    EXPECT_THAT(Tags(*asset), ElementsAre(ElementsAre("dev"), ElementsAre("prod", "qa")));
    // The new record takes "dev" away from the first one, which has no tag left and is dropped
    // together with its sub-configs.
    asset->AddNewConfigForEnv("dev");
    asset->RemoveTag("prod", "qa");
    EXPECT_THAT(Tags(*asset), ElementsAre(ElementsAre("prod"), ElementsAre("dev")));
    // The record found is the new, empty one; the old "B" went with the dropped record.
    EXPECT_EQ(Token(asset->ValueForEnvironment("dev", "b")), "");
}

TEST_F(ConfigRecordsTest, PackedAssetsAreFoundByClassAndFollowTheHub) {
    const test::SourceFolder folder({
        {"builtin/Configs/HubConfiguration.asset",
         R"({ HubConfiguration: { Environments: ["dev", "qa"], CurrentEnvironment: "qa",
            SubEnvironments: [{ id: "a" }, { id: "b" }], CurrentSubEnvironment: "b" } })"},
        {"builtin/Configs/Attribution1.asset", Asset},
        {"builtin/Configs/Attribution2.asset", "{ AttributionConfigSO: {} }"},
    });
    folder.MustBuild();
    const test::InstalledPackage package(folder.Output() / "package");

    MHConfig::ValidateConfigs();
    // The hub selects qa and b, which gives "B" from the first of the two attribution assets. The
    // second one is empty and would give no value.
    EXPECT_EQ(Token(AttributionConfigSO::LoadConfig()->Data()), "B");
    EXPECT_FALSE(MasterHarnvik::MHConfigComponentStatic<OfferWallConfigSO>::Config());
    EXPECT_THAT(TakeErrors(), IsEmpty());

    const auto present = New<AttributionConfigComponent>();
    const auto missing = New<OfferWallConfigComponent>();
    // Asked twice, the component with a config complains about the duplicate once, while the one
    // without complains both times. The order within the condition fixes the order of the errors
    // below.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(present->Config() && !missing->Config());
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("more than one"), HasSubstr("not be found"), HasSubstr("not be found")));

    std::vector<std::string> choices;
    int current = 0;
    QuorDebugOptions::ForceBuildSubEnvironment.TryGetDropdownItems(choices, current);
    // The choices come from the hub's sub-environments, with "none" added to them.
    EXPECT_THAT(choices, IsSupersetOf({"a", "b", "none"}));
}

} // namespace
