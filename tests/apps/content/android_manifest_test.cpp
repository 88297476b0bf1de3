/*
 * Runs the Android manifest generator on a small manifest in a temporary project and compares the
 * resulting text. Entries are written as source text, built into a package asset and applied in
 * add or remove mode. The tests cover repeated entries, exact removal, and that one failing entry
 * leaves the whole file as it was.
 */
#include "apps/content/manifest/android_manifest.h"

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

using namespace MasterHarnvik::Configs;
using namespace testing;

// Compared byte for byte after a removal, so the indentation and the last line break are part of
// the expectation.
constexpr char Original[] = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android">
  <application>
    <!--note-->
    <activity android:name="Main" android:theme="Dark" />
  </application>
</manifest>
)";

class AndroidManifestTest : public EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_File.parent_path());
        engine::WriteFileAtomic(m_File, Original);
    }

    // The entries are spliced into a list, which is why several can be joined as long as each but
    // the last ends in a comma. The result is read back from disk.
    std::string Generate(bool add, std::string_view tags) const {
        const auto package = Cast<PackageConfigSO>(
            test::BuildAsset(Concat("{ PackageConfigSO: { AndroidManifestTags: { AndroidTags: [", tags, "] } } }")));
        AndroidManifestGenerator::Generate(add, package->GetAndroidTags(), "Ads", m_Project.Path());
        return engine::ReadTextFile(m_File);
    }

    TempFolder m_Project;
    // Declared after the project folder, since its path is made from it.
    std::filesystem::path m_File = m_Project / "Assets/Plugins/Android/AndroidManifest.xml";
};

TEST_F(AndroidManifestTest, AddingIsRepeatableAndRemovingRestoresTheFile) {
    constexpr char Element[] = R"({ Path: "/manifest/application", ElementName: "MetaData", Name: "key",
                                    Attributes: [{ Key: "value", Value: "a<b" }] },)";
    constexpr char Comment[] = R"({ Path: "/manifest/application", ElementName: "Comment", Name: "note" },)";
    // The element is given twice, yet the match leaves room for just one between the activity and
    // the comment. The "<" in its value comes out escaped.
    EXPECT_THAT(
        Generate(true, Concat(Element, Element, Comment)),
        HasSubstr("\"Dark\" />\n    <meta-data android:name=\"key\" android:value=\"a&lt;b\" />\n    <!--note-->"));
    // A path that matches nothing is passed over when removing, but is an error when adding, as
    // the cases below show.
    EXPECT_EQ(Generate(false, Concat(Element, Comment, R"({ Path: "/nowhere", Name: "x" })")), Original);

    // An attribute without a value is taken off the element that already has that name.
    EXPECT_THAT(Generate(true, R"({ Path: "//application", Name: "Main", Attributes: [{ Key: "theme" }] })"),
                HasSubstr(R"(<activity android:name="Main" />)"));
}

TEST_F(AndroidManifestTest, AFailedEntryFailsTheRunAndLeavesTheFile) {
    const std::tuple<bool, const char*, const char*> cases[] = {
        {true, R"({ Name: "x" })", "The property Path at index 1 is invalid"},
        {true, R"({ Path: "/manifest" })", "The property Name at index 1 is invalid"},
        {true, R"({ Path: "/nowhere", Name: "x" })", "androidTags at index 1"},
        {true, R"({ Path: "/manifest", Name: "x", Attributes: [{ Key: "a b", Value: "" }] })",
         "androidTags at index 1"},
        {true, R"({ Path: "/manifest[", Name: "x" })", "androidTags at index 1"},
        {false, R"({ Path: "/manifest[", Name: "x", ElementName: "Comment" })", "androidTags at index 1"},
    };
    for (const auto& [add, entry, message] : cases) {
        // A valid entry stands at index 0, so the faulty one is at index 1. Since the valid one
        // would strip the theme, an unchanged file shows that nothing is written before every
        // entry has succeeded.
        const std::string tags =
            Concat(R"({ Path: "//application", Name: "Main", Attributes: [{ Key: "theme" }] },)", entry);
        EXPECT_THAT([&] { Generate(add, tags); }, ThrowsMessage<engine::ArgumentException>(HasSubstr(message)));
        EXPECT_EQ(engine::ReadTextFile(m_File), Original);
    }
    // One error for each of the two cases with the malformed path "/manifest[", one adding and one
    // removing.
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(2), Each(HasSubstr("TryGetSelectedNodes failed"))));
}

} // namespace
