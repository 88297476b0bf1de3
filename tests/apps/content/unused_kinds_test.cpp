/*
 * Checks the tool that finds content classes and table rows that nothing uses, and the kept list
 * that excuses some of them with a reason. The first tests feed it small made-up sources, lists
 * and tables; the last runs it on the shipped assets and fails for whatever is neither used nor
 * kept. Names must agree across the steps: classes are compared by full name with dots, rows as
 * "Sheet/ID". Paths are relative to the root of the repository, and the table tests go through the
 * shared DBManager.
 */
#include "apps/content/unused/unused_kinds.h"

#include <fstream>
#include <regex>

#include "data/tables/db_manager.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/reflect/type.h"
#include "support/source_folder.h"
#include "support/tables.h"
#include "support/temp_folder.h"

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

namespace unused_kinds_test {
namespace {

namespace fs = std::filesystem;
using packer::UnusedKind;

// Gives "kind class", for example "widget Button", the form that CompareWithKept also uses in its
// messages.
std::vector<std::string> FullNames(const std::vector<UnusedKind>& unused) {
    std::vector<std::string> names;
    for (const UnusedKind& entry : unused) names.push_back(entry.Kind + " " + entry.Class->FullName());
    return names;
}

/// The classes that the tests themselves register: they belong to no shipped build.
std::set<std::string> TestClasses() {
    // Finds the names by scanning the test sources as text, so a class counts as soon as its
    // registration macro is written there.
    std::set<std::string> names;
    // Captures the first argument of either macro, with its namespaces.
    const std::regex registration(R"(QUOR_(?:REGISTER|TEMPLATE_TYPE)\(\s*([A-Za-z_][\w:]*))");
    for (const auto& entry : fs::recursive_directory_iterator("tests")) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        const std::string text = engine::ReadTextFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), registration), end; it != end; ++it) {
            // Turns the C++ form into that of Type::FullName: a::B becomes a.B. Without this,
            // classes in a namespace would not match.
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
    // Only this small folder serves as content, so a kind that it does not name and the code does
    // not add counts as unused.
    const packer::UnusedReport report = packer::FindUnusedKinds(folder.Source());
    const std::vector<std::string> unused = FullNames(report.Unused);
    EXPECT_THAT(unused, Not(Contains("widget Button")));
    EXPECT_THAT(unused, Not(Contains("behaviour ActTreeBehaviour")));
    EXPECT_THAT(unused, Not(Contains("act track WaitTrack")));
    // Nothing in the folder names this trigger; the check shows that the report is not simply
    // empty.
    EXPECT_THAT(unused, Contains("trigger TrapTriggerSwitch"));
    // The code adds it itself.
    EXPECT_THAT(unused, Not(Contains("behaviour DeathBehaviour")));
    EXPECT_THAT(unused, Contains("menu NewGearPopup"));
}

// The comparison works both ways: an unused thing without an entry is reported, and so is an entry
// that matches nothing unused or repeats an earlier one.
TEST(UnusedKinds, TheKeptListAccountsForEachEntryOnceAndForNothingElse) {
    const UnusedKind switchTrigger{"trigger", engine::TypeTable::Find("TrapTriggerSwitch")};
    const UnusedKind wait{"act track", engine::TypeTable::Find("WaitTrack")};
    // Find may give null for an unknown name, and the comparison needs both classes.
    ASSERT_TRUE(switchTrigger.Class && wait.Class);
    const std::vector<packer::KeptEntry> kept = {
        {"TrapTriggerSwitch", "no room has a switch yet", 3},
        {"GOTrack", "was unused once", 4},
        {"TrapTriggerSwitch", "twice", 5},
        {"RoomSetData/Npc_Rooms_Angel", "no list draws it", 6},
        {"RoomSetData/Reached", "was unreached once", 7},
    };
    EXPECT_THAT(
        packer::CompareWithKept({switchTrigger, wait}, kept,
                                {{"RoomSetData", "Npc_Rooms_Angel"}, {"RoomSetData", "Lost"}}),
        testing::UnorderedElementsAre("kept TrapTriggerSwitch: line 5 names it again", "act track WaitTrack",
                                      "kept GOTrack: line 4 names nothing that is unused", "row RoomSetData/Lost",
                                      "kept RoomSetData/Reached: line 7 names nothing that is unused"));

    TempFolder folder;
    const fs::path file = folder / "kept.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before it is read. WaitTrack has no reason behind it, and that must be refused.
    std::ofstream(file) << "# comment\n\n  TrapTriggerSwitch   no room has a switch yet  \nWaitTrack\n";
    EXPECT_THROW(packer::ReadKeptList(file), engine::FormatException);
    // Opening the file again empties it, so the bad line is gone.
    std::ofstream(file) << "# comment\n\n  TrapTriggerSwitch   no room has a switch yet  \n";
    const std::vector<packer::KeptEntry> read = packer::ReadKeptList(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, "TrapTriggerSwitch");
    EXPECT_EQ(read[0].Reason, "no room has a switch yet");
    // Comments and blank lines are skipped but still counted, so messages point at the real line
    // of the file.
    EXPECT_EQ(read[0].Line, 3);
}

/// The live tables after `test::LoadTables`, with the cells of those sheets.
packer::LiveTables LiveTablesOf(const test::SheetTexts& sheets) {
    // Fills the shared DBManager, so a test that calls this should clear it when done.
    test::LoadTables(sheets);
    packer::LiveTables live;
    for (const engine::Type* type : engine::TypeTable::All()) {
        Ref<DBBase> table;
        // Abstract table classes are passed over, and TryGet leaves out tables that are not
        // loaded.
        if (type->IsA<DBBase>() && type->CanCreate() && DBManager::TryGet(*type, table)) live.Tables.push_back(table);
    }
    for (const auto& [sheet, text] : sheets) {
        std::vector<std::string> lines;
        // A last line without a line break ends at the size of the text; start then moves past it
        // and the loop stops. A final line break adds no empty line.
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // Splits at every comma and knows no quotes, so the sheets given here must not quote
        // cells. Empty cells are kept: "a,,b" gives three cells and "a," gives two, which keeps
        // cells in step with their columns.
        const auto split = [](const std::string& line) {
            std::vector<std::string> cells;
            for (size_t start = 0;;) {
                const size_t end = line.find(',', start);
                cells.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) return cells;
                start = end + 1;
            }
        };
        // The first line is the header, so a sheet's text must not be empty.
        const std::vector<std::string> columns = split(lines[0]);
        for (size_t row = 1; row < lines.size(); ++row) {
            const std::vector<std::string> cells = split(lines[row]);
            // The first cell must be the ID. The key has the form "CampaignData/Campaign01".
            auto& stored = live.Cells[sheet + "/" + cells[0]];
            // Runs over the row's own cells: a short row stores fewer pairs, but a row must not
            // have more cells than the header.
            for (size_t column = 0; column < cells.size(); ++column)
                stored.emplace_back(columns[column], cells[column]);
        }
    }
    return live;
}

std::vector<std::string> RowNames(const std::vector<packer::UnreachedRow>& rows) {
    std::vector<std::string> names;
    for (const packer::UnreachedRow& row : rows) names.push_back(row.Name());
    return names;
}

TEST(UnusedKinds, ARowIsReachedFromWhatTheGameReadsWholeThroughTheRowsThatNameIt) {
    // The campaign list is read whole; its chapter names a room list, a collection; the second chapter is named by
    // nothing. Currencies are reached by code and content; the shrine encounters by their group. A kept row is still
    // listed, but what only it reaches is not.
    const packer::LiveTables live = LiveTablesOf({
        {"CampaignData", "ID,ChapterID\nCampaign01,Chapter01"},
        {"ChapterData", "ID,ChapterRoomListID\nChapter01,List01\nChapter09,List09\nChapterTest,ListTest"},
        {"ChapterRoomListData", "ID,ChapterID\nList01_1,List01\nList01_2,List01\nList09_1,List09\nListTest_1,ListTest"},
        {"CurrencyData", "ID\nCur_Code\nCur_Content\nCur_Lost"},
        {"NpcEncounterData",
         "ID,Type,EncounterGroupID\nEnc_A,Default,Npc_Group\nEnc_B,Default,Npc_Group\nEnc_C,Default,Npc_Other"},
    });
    // Npc_Group is a group and not a row: naming it reaches Enc_A and Enc_B, while Enc_C belongs
    // to Npc_Other and stays unreached.
    const std::set<std::string, std::less<>> content = {"Cur_Content", "Npc_Group"};
    const std::set<std::string, std::less<>> code = {"Cur_Code"};
    const std::set<std::string, std::less<>> kept = {"ChapterData/ChapterTest"};
    // The options hold pointers to the three sets, so the sets must live until the call returns.
    const std::vector<std::string> unreached =
        RowNames(packer::FindUnreachedRows(live, {.Content = &content, .Code = &code, .Kept = &kept}));
    // ListTest_1 is named only by the kept row ChapterTest, and that is enough to count as
    // reached.
    for (const char* reached : {"CampaignData/Campaign01", "ChapterData/Chapter01", "ChapterRoomListData/List01_1",
                                "ChapterRoomListData/List01_2", "CurrencyData/Cur_Code", "CurrencyData/Cur_Content",
                                "NpcEncounterData/Enc_A", "NpcEncounterData/Enc_B", "ChapterRoomListData/ListTest_1"}) {
        EXPECT_THAT(unreached, Not(Contains(reached)));
    }
    // ChapterTest is listed although it is kept, because CompareWithKept needs to see it:
    // otherwise its entry would be reported as naming nothing unused.
    for (const char* lost : {"ChapterData/Chapter09", "ChapterRoomListData/List09_1", "CurrencyData/Cur_Lost",
                             "NpcEncounterData/Enc_C", "ChapterData/ChapterTest"}) {
        EXPECT_THAT(unreached, Contains(lost));
    }
    // Empties the shared tables, so that later tests do not find these rows.
    DBManager::Clear();
}

/// Every class of a content kind is used by the shipped content, or kept with its reason beside the tool, and so is
/// every table row.
TEST(UnusedKinds, TheShippedContentUsesEveryKindButTheKeptOnes) {
    // The list is used twice: the search follows the kept rows to what they name, and the
    // comparison then strikes out the kept things themselves.
    const std::vector<packer::KeptEntry> kept = packer::ReadKeptList("apps/content/unused/kept.txt");
    packer::UnusedReport report = packer::FindUnusedKinds("assets", {"src", "apps/server"}, kept);
    EXPECT_THAT(report.Errors, IsEmpty());
    const std::set<std::string> testClasses = TestClasses();
    // The test program registers classes of its own, and shipped content never names them. They
    // are taken out before the comparison, or each would be reported as unused.
    std::erase_if(report.Unused, [&](const UnusedKind& entry) {
        return testClasses.contains(entry.Class->FullName()) ||
               entry.Class->FullName().find("anonymous") != std::string::npos;
    });
    // A table of the tests' own has a data source, whose rows land in every variant.
    std::erase_if(report.Rows, [&](const packer::UnreachedRow& row) {
        // A sheet has a bare name while a class may have a namespace, so a.FruitData matches the
        // sheet FruitData. The dot in front keeps a class such as a.WildFruitData from matching it
        // too.
        return std::ranges::any_of(
            testClasses, [&](const std::string& name) { return name == row.Sheet || name.ends_with("." + row.Sheet); });
    });
    // An empty result means that nothing unused lacks an entry and that no entry is out of date.
    EXPECT_THAT(packer::CompareWithKept(report.Unused, kept, report.Rows), IsEmpty())
        << "Use each in the content, or name it with its reason in apps/content/unused/kept.txt";
}

} // namespace
} // namespace unused_kinds_test
