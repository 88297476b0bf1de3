#include "apps/content/unused/unused_kinds.h"

#include <fstream>
#include <regex>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/reflect/type.h"
#include "support/source_folder.h"
#include "support/temp_folder.h"

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace unused_kinds_test {
namespace {

namespace fs = std::filesystem;
using packer::UnusedKind;

std::vector<std::string> FullNames(const std::vector<UnusedKind>& unused) {
    std::vector<std::string> names;
    for (const UnusedKind& entry : unused) names.push_back(entry.Kind + " " + entry.Class->FullName());
    return names;
}

/// The classes that the tests themselves register: they belong to no shipped build.
std::set<std::string> TestClasses() {
    std::set<std::string> names;
    const std::regex registration(R"(QUOR_(?:REGISTER|TEMPLATE_TYPE)\(\s*([A-Za-z_][\w:]*))");
    for (const auto& entry : fs::recursive_directory_iterator("tests")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = engine::ReadTextFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), registration), end; it != end; ++it) {
            names.insert(std::regex_replace((*it)[1].str(), std::regex("::"), "."));
        }
    }
    return names;
}

TEST(UnusedKinds, AClassCountsAsUsedWhereverASourceNamesIt) {
    test::SourceFolder folder({
        {"content/bundle.json", "{}"},
        // A component, an inline object and a track written as text.
        {"content/Lever.template", R"({ Button: {}, ActTreeBehaviour: { Tree: "@Pull" } })"},
        {"content/Pull.asset", R"({ GOTree: { /Down: { Tracks: ["WaitTrack"] } } })"},
    });
    const packer::UnusedReport report = packer::FindUnusedKinds(folder.Source());
    const std::vector<std::string> unused = FullNames(report.Unused);
    EXPECT_THAT(unused, Not(Contains("widget Button")));
    EXPECT_THAT(unused, Not(Contains("behaviour ActTreeBehaviour")));
    EXPECT_THAT(unused, Not(Contains("act track WaitTrack")));
    EXPECT_THAT(unused, Contains("trigger TrapTriggerSwitch"));
    EXPECT_THAT(unused, Contains("menu NewGearPopup"));
}

TEST(UnusedKinds, TheKeptListAccountsForEachEntryOnceAndForNothingElse) {
    const UnusedKind switchTrigger{"trigger", engine::TypeTable::Find("TrapTriggerSwitch")};
    const UnusedKind wait{"act track", engine::TypeTable::Find("WaitTrack")};
    ASSERT_TRUE(switchTrigger.Class && wait.Class);
    const std::vector<packer::KeptEntry> kept = {
        {"TrapTriggerSwitch", "no room has a switch yet", 3},
        {"GOTrack", "was unused once", 4},
        {"TrapTriggerSwitch", "twice", 5},
    };
    EXPECT_THAT(packer::CompareWithKept({switchTrigger, wait}, kept),
                testing::UnorderedElementsAre("kept TrapTriggerSwitch: line 5 names it again", "act track WaitTrack",
                                              "kept GOTrack: line 4 names nothing that is unused"));

    TempFolder folder;
    const fs::path file = folder / "kept.txt";
    std::ofstream(file) << "# comment\n\n  TrapTriggerSwitch   no room has a switch yet  \nWaitTrack\n";
    EXPECT_THROW(packer::ReadKeptList(file), engine::FormatException);
    std::ofstream(file) << "# comment\n\n  TrapTriggerSwitch   no room has a switch yet  \n";
    const std::vector<packer::KeptEntry> read = packer::ReadKeptList(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, "TrapTriggerSwitch");
    EXPECT_EQ(read[0].Reason, "no room has a switch yet");
    EXPECT_EQ(read[0].Line, 3);
}

/// Every class of a content kind is used by the shipped content, or kept with its reason beside the tool.
TEST(UnusedKinds, TheShippedContentUsesEveryKindButTheKeptOnes) {
    packer::UnusedReport report = packer::FindUnusedKinds("assets");
    EXPECT_THAT(report.Errors, IsEmpty());
    const std::set<std::string> testClasses = TestClasses();
    std::erase_if(report.Unused, [&](const UnusedKind& entry) {
        return testClasses.contains(entry.Class->FullName()) ||
               entry.Class->FullName().find("anonymous") != std::string::npos;
    });
    EXPECT_THAT(packer::CompareWithKept(report.Unused, packer::ReadKeptList("apps/content/unused/kept.txt")), IsEmpty())
        << "Use each in the content, or name it with its reason in apps/content/unused/kept.txt";
}

} // namespace
} // namespace unused_kinds_test
