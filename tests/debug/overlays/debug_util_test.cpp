/*
 * Checks the debug line and the bug mail body with and without an account and content, how a debug
 * method's mark splits into category and label, and how the HUD toggle flips. The line is put
 * together in a shared string builder, so it has to be finished before the next text is begun.
 */
#include "debug/overlays/debug_util.h"

#include "app/login/data_variant_director.h"
#include "core/debug/debug_method_attribute.h"
#include "core/logging/str.h"
#include "debug/overlays/debug_hud.h"
#include "engine/base/format.h"
#include "fx/quality/quality_manager.h"
#include "support/account_test.h"
#include "support/content_delivery.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using DebugInformation = EngineTest;

// Finish hands over the text gathered so far, so each call begins a new line.
std::string CoreLine() {
    DebugUtil::AddCoreDebugInfoToStr();
    return Core::Str::Finish();
}

TEST_F(DebugInformation, WithoutAnAccountOrDataTheLineSaysSoAndTheMailHasNoDataVersion) {
    const std::string line = CoreLine();
    EXPECT_THAT(line, StartsWith("uid: ?-?p:False env: "));
    EXPECT_THAT(line, HasSubstr(".tav svn: 0 bld: "));
    // Parts without a source are left out entirely, while the missing user ID shows as a question
    // mark.
    EXPECT_THAT(line, Not(HasSubstr(" data: ")));
    EXPECT_THAT(line, Not(HasSubstr(" qlty: ")));

    const std::string body = DebugUtil::BugEmailBody();
    EXPECT_THAT(body, StartsWith("\n\nDo not modify anything below here\n=========\nUID: ?\nPUID: ?\nSVN: 0\n"));
    EXPECT_THAT(body, Not(HasSubstr("ABV: ")));
    EXPECT_THAT(body, HasSubstr("\nDevice Model: "));
    // The mail body must leave nothing behind in the shared builder, or it would turn up in the
    // next text.
    EXPECT_TRUE(Core::Str::IsEmpty());
}

TEST_F(DebugInformation, TheLineHoldsTheAccountGroupBuildDataAndQuality) {
    // Content, account, variant and quality must all be in place before the line is built, since
    // it reads them at that moment.
    test::StartContent();
    test::CreateAccount();
    DataVariantDirector::Instance()->SetVariant("Tavorin", "Spring", "All", 3);
    Director::Create<QualityManager>();
    QualityManager::UpdateQualitySettingsData();

    const std::string line = CoreLine();
    EXPECT_THAT(line, StartsWith(Concat("uid: ", test::AccountID, "-Cp:True env: ")));
    EXPECT_THAT(line, HasSubstr(" data: "));
    EXPECT_THAT(line, HasSubstr(".base qlty: Low"));
    EXPECT_THAT(DebugUtil::GetDebugInfo(), StartsWith(line + " mod: "));
}

TEST_F(DebugInformation, AMarkNamesItsCategoryOnlyWithExactlyTwoPieces) {
    // Empty pieces don't count: "Two//Slashes" still gives two, while "/Leading" gives one and
    // falls to Default. In that case the label keeps the whole text, slashes included.
    const struct {
        const char* Text;
        const char* Category;
        const char* Label;
    } cases[] = {
        {"Debug HUD/Toggle HUD", "Debug HUD", "Toggle HUD"},
        {"a/b/c", "Default", "a/b/c"},
        {"/Leading", "Default", "/Leading"},
        {"Two//Slashes", "Two", "Slashes"},
        {"Plain", "Default", "Plain"},
    };
    for (const auto& [text, category, label] : cases) {
        const DebugMethodAttribute mark(text);
        EXPECT_EQ(mark.Category, category) << text;
        EXPECT_EQ(mark.Label, label) << text;
    }
}

TEST_F(DebugInformation, TheHudStartsHiddenAndTheSecondToggleShowsIt) {
    // The flag begins as true, and each call flips it, first to false and then back.
    EXPECT_TRUE(DebugHUD::IsShownWhenApplied());
    DebugHUD::ShowHUD();
    EXPECT_FALSE(DebugHUD::IsShownWhenApplied());
    DebugHUD::ShowHUD();
    EXPECT_TRUE(DebugHUD::IsShownWhenApplied());
}

} // namespace
