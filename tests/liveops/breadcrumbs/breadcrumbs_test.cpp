/*
 * Drives an account's breadcrumb record through its public calls and compares three views of the
 * result: the messages routed, the answers from memory and the JSON stored in PlayerPrefs. The
 * fixture creates the account and registers a recorder for the three message types, so a case can
 * read what an operation sent as plain strings. The first test runs a table of cases, each
 * starting from a cleared record and an empty message list. Assertions on the tag index read the
 * stored text, so a case has to get its changes written before it looks there. The remaining tests
 * cover a damaged record, a destroyed director and the tag strings.
 */
#include "liveops/breadcrumbs/breadcrumb.h"

#include "core/build_config.h"
#include "core/player_prefs.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb_message.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "support/account_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using Tags = std::vector<std::string>;

namespace {

/// Writes down every breadcrumb message as its kind and the breadcrumb's ID.
struct Recorder : virtual Object {
    void OnUpdate(const Ref<Breadcrumb>& breadcrumb) { Routed->push_back("Update " + breadcrumb->ID()); }
    void OnAdd(const Ref<Breadcrumb>& breadcrumb) { Routed->push_back("Add " + breadcrumb->ID()); }
    void OnRemove(const Ref<Breadcrumb>& breadcrumb) { Routed->push_back("Remove " + breadcrumb->ID()); }
    // Null until the fixture points it at its own list; the handlers dereference it unchecked, so
    // it has to be set before a message can arrive.
    std::vector<std::string>* Routed = nullptr;
};

struct BreadcrumbsTest : EngineTest {
    BreadcrumbsTest() {
        test::CreateAccount();
        // The members are built before this body runs, so m_Recorder exists although it is
        // declared last. Its pointer is set ahead of the registrations below because the handlers
        // write through it.
        m_Recorder->Routed = &Routed;
        BreadcrumbMessage::RegisterAction(BreadcrumbMessage::Type::Update, Bind(m_Recorder.Get(), &Recorder::OnUpdate));
        BreadcrumbMessage::RegisterAction(BreadcrumbMessage::Type::Add, Bind(m_Recorder.Get(), &Recorder::OnAdd));
        BreadcrumbMessage::RegisterAction(BreadcrumbMessage::Type::Remove, Bind(m_Recorder.Get(), &Recorder::OnRemove));
    }

    // Asks the account afresh on each call, so a director destroyed in mid-test is noticed: the
    // call then throws ArgumentNullException.
    static Ref<AccountBreadcrumbs> Breadcrumbs() { return QuorAccount::Breadcrumbs(); }
    /// Writes what is dirty; false when nothing was.
    static bool Flush() {
        // The written text is not needed here, just the answer whether there was something to
        // write.
        std::string json;
        return Breadcrumbs()->WriteToDisk(json);
    }
    // Gives the IDs filed under a tag in stored order, with duplicates kept. The tag is looked up
    // in memory but its IDs come from the stored text, so the two agree only once the latest
    // change is written.
    static Tags IndexOf(const std::string& tag) {
        const auto& index = Breadcrumbs()->GetAllTags();
        // A marker rather than an empty list, so that a tag without an entry can be told from an
        // entry that holds no IDs.
        if (std::find(index.begin(), index.end(), tag) == index.end()) return {"(none)"};
        Tags ids;
        // The index is reached through the record, as the tag tests read it.
        const auto stored = engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountBreadcrumbs"));
        for (const auto& id : stored.At("tags").At(tag).Items()) ids.push_back(id.AsString());
        return ids;
    }

    // Cases clear this after their setup, so that the later checks see just the messages of the
    // step under test.
    std::vector<std::string> Routed;
    const Ref<Recorder> m_Recorder = New<Recorder>();
};

TEST_F(BreadcrumbsTest, TheOperationsKeepTheBreadcrumbsAndTheirIndexInStep) {
    // The lambdas capture nothing; they get the fixture as an argument to reach Routed, while
    // Flush and IndexOf are static and need no instance.
    struct Case {
        const char* Name;
        std::function<void(BreadcrumbsTest&)> Run;
    };
    const Case cases[] = {
        {"GetOrCreate files a new breadcrumb under the tags that are not empty, each once, and saves it at once",
         [](BreadcrumbsTest& t) {
             // Five tags go in and two come out: both empty strings are dropped and the second "a"
             // is ignored. The two flags are the new and the available state, in that order.
             const auto made = Breadcrumb::GetOrCreate("gear-1", true, false, {"a", "", "a", std::string(), "b"});
             EXPECT_THAT(made->GetTags(), ElementsAre("a", "b"));
             EXPECT_TRUE(made->IsNew());
             EXPECT_FALSE(made->IsAvailable());
             // One creation routes two messages, the Add before the Update.
             EXPECT_THAT(t.Routed, ElementsAre("Add gear-1", "Update gear-1"));
             EXPECT_THAT(IndexOf("a"), ElementsAre("gear-1"));
         }},
        {"GetOrCreate of a stored ID gives it back with its old states and tags",
         [](BreadcrumbsTest& t) {
             const auto first = Breadcrumb::GetOrCreate("mail", false, true, {"x"});
             t.Routed.clear();
             // Both states and the tag differ from the first call, so overwriting any of them
             // would show in the checks below.
             const auto again = Breadcrumb::GetOrCreate("mail", true, false, {"y"});
             EXPECT_EQ(again, first);
             EXPECT_FALSE(again->IsNew());
             EXPECT_TRUE(again->IsAvailable());
             EXPECT_THAT(again->GetTags(), ElementsAre("x"));
             EXPECT_TRUE(t.Routed.empty());
         }},
        {"A state set to its value routes nothing; a missing one set to false is made and routed",
         [](BreadcrumbsTest& t) {
             const auto crumb = Breadcrumb::GetOrCreate("task", true, false);
             // Leaves nothing dirty, so the Flush further down can prove that the refused changes
             // wrote nothing.
             Flush();
             t.Routed.clear();
             crumb->SetIsNew(true);
             // An empty state name is refused, with no message and nothing to write.
             EXPECT_FALSE(crumb->SetState("", true));
             EXPECT_TRUE(t.Routed.empty());
             EXPECT_FALSE(Flush());
             // The state does not exist yet, so even false is a change: the state is created,
             // routed and marked for writing. SetIsNew(true) above met a stored true and did
             // nothing.
             EXPECT_TRUE(crumb->SetState("AvailableFusion", false));
             EXPECT_THAT(t.Routed, ElementsAre("Update task"));
             EXPECT_TRUE(Flush());
             // The value still reads false, so it is the message and the successful Flush that
             // show the state was made.
             EXPECT_FALSE(Breadcrumbs()->GetCustomState("task", "AvailableFusion"));
         }},
        {"A plain breadcrumb has no states",
         [](BreadcrumbsTest&) {
             const Breadcrumb plain;
             EXPECT_FALSE(plain.IsNew());
             // A missing state makes IsNew answer false but makes GetState throw. The two spaces
             // in the message surround the empty ID of a default breadcrumb.
             EXPECT_THAT([&] { plain.GetState("New"); }, testing::ThrowsMessage<engine::KeyNotFoundException>(
                                                             HasSubstr("Breadcrumb  doesn't have state named 'New'")));
         }},
        {"AddTag twice lists the ID twice, and its removal leaves a stale ID that tag tests skip",
         [](BreadcrumbsTest&) {
             const auto crumb = Breadcrumb::GetOrCreate("event", true, true);
             EXPECT_TRUE(crumb->AddTag("Menu_Events"));
             // Returns false because the breadcrumb already carries the tag, yet the index gains a
             // second entry for the ID, as IndexOf shows below.
             EXPECT_FALSE(crumb->AddTag("Menu_Events"));
             EXPECT_FALSE(crumb->AddTag(""));
             EXPECT_THAT(crumb->GetTags(), ElementsAre("Menu_Events"));
             Breadcrumbs()->ForceDirty();
             EXPECT_THAT(IndexOf("Menu_Events"), ElementsAre("event", "event"));
             EXPECT_TRUE(Breadcrumbs()->IsTagNew("Menu_Events"));
             // Takes one of the two index entries away, so "event", "event" becomes "event" with
             // no breadcrumb behind it.
             EXPECT_TRUE(Breadcrumbs()->Remove("event"));
             Breadcrumbs()->ForceDirty();
             EXPECT_THAT(IndexOf("Menu_Events"), ElementsAre("event"));
             // The ID left in the index leads to no breadcrumb and is passed over, so the tag does
             // not count as new.
             EXPECT_FALSE(Breadcrumbs()->IsTagNew("Menu_Events"));
             EXPECT_FALSE(Breadcrumbs()->Remove("event"));
         }},
        {"SetTags and RemoveTag move the ID in the index",
         [](BreadcrumbsTest&) {
             const auto crumb = Breadcrumb::GetOrCreate("offer", true, false, {"a", "b"});
             // From {a, b} to {b, c}: the ID leaves "a", stays under "b" and enters "c".
             crumb->SetTags({"b", "c"});
             EXPECT_TRUE(Breadcrumbs()->IsTagNew("c"));
             EXPECT_FALSE(Breadcrumbs()->IsTagNew("a"));
             EXPECT_TRUE(crumb->RemoveTag("b"));
             EXPECT_FALSE(crumb->RemoveTag("b"));
             EXPECT_FALSE(Breadcrumbs()->IsTagNew("b"));
             EXPECT_THAT(crumb->GetTags(), ElementsAre("c"));
         }},
        {"RemoveBreadcrumbsByTag removes what carries the tag, and keeps the tag's entry",
         [](BreadcrumbsTest& t) {
             Breadcrumb::GetOrCreate("one", true, false, {"t"});
             Breadcrumb::GetOrCreate("two", true, false, {"t", "u"});
             Breadcrumb::GetOrCreate("three", true, false, {"u"});
             Flush();
             t.Routed.clear();
             // A tag that nothing carries gives false and leaves the record undirtied, which the
             // Flush after it confirms.
             EXPECT_FALSE(Breadcrumb::RemoveBreadcrumbsByTag("none"));
             EXPECT_FALSE(Flush());
             EXPECT_TRUE(Breadcrumb::RemoveBreadcrumbsByTag("t"));
             EXPECT_THAT(t.Routed, ElementsAre("Remove one", "Remove two"));
             EXPECT_FALSE(Breadcrumb::Exists("two"));
             EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("three"));
             // No breadcrumb carries "t" any more, but its entry stays; "u" is still carried by
             // "three".
             EXPECT_THAT(Breadcrumbs()->GetAllTags(), ElementsAre("t", "u"));
         }},
        {"A record reads back with its IDs, states, tag lists and index",
         [](BreadcrumbsTest&) {
             Breadcrumb::GetOrCreate("b1", true, false, {"x", "y"})->SetState("AvailableOutfitRankUp", true);
             // "y" is given at creation and added again, so the index lists b2 twice. That is the
             // duplicate the last check of this case expects to survive the reading.
             Breadcrumb::GetOrCreate("b2", false, true, {"y"})->AddTag("y");
             Breadcrumbs()->ForceDirty();
             const std::string before = PlayerPrefs::GetGlobalString("user-1.AccountBreadcrumbs");
             Breadcrumbs()->InitializeFromDisk(false);
             EXPECT_TRUE(Breadcrumbs()->GetCustomState("b1", "AvailableOutfitRankUp"));
             EXPECT_TRUE(Breadcrumb::IsBreadcrumbAvailable("b2"));
             EXPECT_TRUE(Breadcrumbs()->IsTagAvailable("y"));
             Breadcrumbs()->ForceDirty();
             const auto after = engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountBreadcrumbs"));
             auto expected = engine::Json::Parse(before);
             // The second write may carry another time, so the stamp is copied across and the
             // comparison covers the rest of the record.
             expected.Set("m_Timestamp", after.At("m_Timestamp"));
             EXPECT_EQ(after, expected);
             EXPECT_THAT(after.At("breadcrumbs").At("b1").At("tags").Dump(), HasSubstr(R"(["x","y"])"));
             EXPECT_THAT(after.At("tags").At("y").Dump(), HasSubstr(R"(["b1","b2","b2"])"));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // The record is emptied before the message list, so whatever the emptying routes does not
        // reach the case.
        Breadcrumbs()->ClearAll();
        Routed.clear();
        test.Run(*this);
    }
}

TEST_F(BreadcrumbsTest, AnUnreadableRecordIsReplacedByAnEmptyOne) {
    Core::BuildConfig::Current().IsRelease = true;
    Breadcrumb::GetOrCreate("kept", true, true);
    // The outer object is never closed, so the text fails as JSON before its contents matter.
    PlayerPrefs::SetGlobalString("user-1.AccountBreadcrumbs", "{\"breadcrumbs\": 5");
    Breadcrumbs()->InitializeFromDisk(false);
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("AccountBreadcrumbs.InitializeFromDisk() Failed")));
    EXPECT_TRUE(Breadcrumbs()->GetAll().empty());
    EXPECT_FALSE(Breadcrumb::Exists("kept"));
    // Parses the stored text again: the damaged string itself must have been replaced, not just
    // the breadcrumbs in memory.
    EXPECT_EQ(engine::Json::Parse(PlayerPrefs::GetGlobalString("user-1.AccountBreadcrumbs")).At("breadcrumbs").Size(),
              0u);
}

TEST_F(BreadcrumbsTest, WithoutTheSubstateTheOperationsSaySo) {
    // With the director gone, the static Breadcrumb calls throw, and GetOrCreate names the missing
    // type. Asking the account for it throws a different exception, checked last.
    Director::Destroy<AccountBreadcrumbs>();
    EXPECT_THAT(
        [] { Breadcrumb::GetOrCreate("x"); },
        testing::ThrowsMessage<engine::Exception>(HasSubstr("Director of type: AccountBreadcrumbs is not available!")));
    EXPECT_ANY_THROW(Breadcrumb::Exists("x"));
    EXPECT_ANY_THROW(Breadcrumb::RemoveBreadcrumbsByTag("x"));
    EXPECT_THROW(Breadcrumbs(), engine::ArgumentNullException);
}

TEST_F(BreadcrumbsTest, TheBuildersMakeAndUndoTags) {
    using namespace BreadcrumbUtility;
    EXPECT_EQ(GetGearSlotTag("Weapon"), "Menu_Gear_Weapon");
    EXPECT_EQ(GetFusionMenuSlotTag("Ring"), "Craft_Ring");
    EXPECT_EQ(InverseGetEventTag(GetEventTag("Halloween")), "Halloween");
    EXPECT_EQ(GetEventChallengeTag("Halloween", "Kill10"), "Halloween_Kill10");
    EXPECT_EQ(GetTaskTag("Weekly", 1735725600), "Menu_Tasks_Weekly_1735725600");
    // A task's breadcrumb ID and its tag are the same string, so a change to one builder has to be
    // made in the other.
    EXPECT_EQ(GetTaskBreadcrumbID("Weekly", 5), GetTaskTag("Weekly", 5));
    EXPECT_THAT(InverseGetTaskTag(GetTaskTag("Weekly", 17)), ElementsAre("Weekly", "17"));
    // The tag is cut at each underscore after its prefix, so a name containing one comes back in
    // pieces: "Week_2" with 17 gives three parts, and the number is the last part, not the second.
    EXPECT_THAT(InverseGetTaskTag(GetTaskTag("Week_2", 17)), ElementsAre("Week", "2", "17"));
    EXPECT_EQ(GetTaskChallengeTag("Weekly", "Kills"), "Weekly_Kills");
}

} // namespace
