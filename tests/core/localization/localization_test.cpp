/*
 * Checks how LocUtil turns keys into text, and how labels and layouts follow the language.
 * AddTestSource supplies a small set of terms, and Localizer chooses the language, which may
 * happen before the source exists. Tests then look at formatting, at faults in development and
 * release, at the rules of single scripts, and at components that have to be enabled again to pick
 * up a change of language.
 */
#include <gmock/gmock.h>

#include "core/build_config.h"
#include "core/localization/loc_util.h"
#include "core/localization/right_to_left.h"
#include "core/options/harnvik_debug_options.h"
#include "engine/text/language_source.h"
#include "engine/text/rich_text.h"
#include "engine/text/script_fixes.h"
#include "engine/ui/layout/layout_group.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

using engine::Localizer;
using engine::TextAnchor;
using testing::ElementsAre;
using testing::StartsWith;

// The gaps are deliberate: Lines has no Turkish and City no Hebrew or Thai, while Pair is one text
// for all languages. The Thai sample has its two marks in the wrong order for display, and it
// appears under English too, where it must stay as it is.
void AddTestSource() {
    LocUtil::UpdateSources(Cast<engine::LanguageSource>(test::BuildAsset(R"({ LanguageSource: {
        Languages: { en: "English", he: "Hebrew", TH: "Thai", tr: "Turkish" },
        Terms: {
            Lines: { en: "one<br>two", he: "{0} שלום<br>OK טוב", TH: "\u0e17\u0e48\u0e35" },
            Pair: "{0} of {1}",
            City: { en: "\u0e17\u0e48\u0e35", tr: "izmir" },
            Data_ENUM_UpperLeft: "Corner {0}",
        } } })")));
}

using LocalizationTest = EngineTest;

TEST_F(LocalizationTest, LocalizesKeysArgumentsEnumsAndNumbers) {
    AddTestSource();
    EXPECT_EQ(LocUtil::Localize(""), "");
    // The line break tag becomes a real line break, also when the case is changed.
    EXPECT_EQ(LocUtil::Localize("Lines", TextCase::Upper), "ONE\nTWO");
    EXPECT_EQ(LocUtil::Localize("Pair", 1, "two"), "1 of two");
    // The key is built from the value's name, as in Data_ENUM_UpperLeft, and the 3 fills the slot
    // of that term.
    EXPECT_EQ(LocUtil::LocalizeEnum(TextAnchor::UpperLeft, 3), "Corner 3");
    EXPECT_EQ(LocUtil::LocalizeGeneric("1.5"), "1.5");
    EXPECT_EQ(LocUtil::LocalizeGeneric("Lines"), "one\ntwo");
    EXPECT_EQ(Format("<{0}>", LocString("Lines")), "<one\ntwo>");
    std::string raw;
    EXPECT_TRUE(LocUtil::TryLocalize("Lines", raw));
    // TryLocalize hands out the term as written, with its tag, unlike Localize.
    EXPECT_EQ(raw, "one<br>two");
}

TEST_F(LocalizationTest, FaultsShowInDevelopmentAndAreBlankInRelease) {
    AddTestSource();
    EXPECT_EQ(LocUtil::Localize("Absent"), "!!!Absent!!!");
    // The text has two slots and gets one argument, so it is shown unformatted between the marks.
    // The warning quotes this text and not the key, and the absent key above adds no warning.
    EXPECT_EQ(LocUtil::Localize("Pair", 1), "!!!{0} of {1}!!!");
    EXPECT_THAT(TakeWarnings(),
                ElementsAre(StartsWith(
                    "LocUtil.Localize: String with loc id '{0} of {1}' is not formatted to accept 1 argument(s).\n")));
    Core::BuildConfig::Current().IsRelease = true;
    // Joins both results, so that a mark left over from either fault would fail the comparison.
    EXPECT_EQ(LocUtil::Localize("Absent") + LocUtil::Localize("Pair", 1), "");
}

TEST_F(LocalizationTest, DebugOptionShowsKeysOrNamesALanguage) {
    AddTestSource();
    HarnvikDebugOptions::ForceDebugLoc.Set();
    EXPECT_EQ(LocUtil::Localize("Lines"), "Lines");
    HarnvikDebugOptions::ForceDebugLoc.SetString("Thai");
    // Naming a language ends the display of keys. The text is still English, as the name is passed
    // on through DebugLanguage and does not change the current language.
    EXPECT_EQ(LocUtil::Localize("Lines"), "one\ntwo");
    EXPECT_EQ(LocUtil::DebugLanguage(), "Thai");
}

TEST_F(LocalizationTest, LanguageChosenEarlyAppliesWithItsRules) {
    // Chosen while there is no source yet, so the choice has to be remembered until the terms
    // arrive.
    Localizer::SetCurrentLanguage("Thai");
    AddTestSource();
    // The two marks after the consonant have changed places, which is the fix for Thai.
    EXPECT_EQ(LocUtil::Localize("Lines"), "\u0e17\u0e35\u0e48");
    EXPECT_EQ(LocUtil::Localize("Pair"), "{0} of {1}");
    Localizer::SetCurrentLanguage("Turkish");
    // Turkish has a dotted capital, so izmir must not be raised by the general rules, which would
    // give a plain I.
    EXPECT_EQ(LocUtil::Localize("City", TextCase::Upper), "İZMİR");
    Localizer::SetCurrentLanguage("Hebrew");
    // Each line gets its own right-to-left mark in front, because direction is settled line by
    // line. Without it, a line that begins with Latin letters, such as Vessa or OK, would run from
    // left to right.
    EXPECT_EQ(LocUtil::Localize("Lines", "Vessa"), "\u200FVessa שלום\n\u200FOK טוב");
    Localizer::SetCurrentLanguage("Unknown");
    EXPECT_EQ(LocUtil::CurrentLanguage(), "en");
    // An unknown language falls back to English. The Thai letters are left in their stored order,
    // so the fix depends on the language and not on the characters.
    EXPECT_EQ(LocUtil::Localize("City"), "\u0e17\u0e48\u0e35");
}

TEST_F(LocalizationTest, AssignedTextOutlastsTheAuthoredTerm) {
    AddTestSource();
    const auto label = test::BuildObject(R"({ Text: {}, LocalizedText: "Lines" })");
    const auto text = label->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "one\ntwo");
    LocUtil::LocalizeAndAssignText(text, TextCase::Upper, "Pair", "a", "b");
    // Switching the label off and on gives LocalizedText the occasion to write its own term again.
    // The assigned text must win, and its upper case covers the arguments as well as the term.
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "A OF B");
}

TEST_F(LocalizationTest, ComponentsMirrorOnlyInARightToLeftLanguage) {
    AddTestSource();
    Localizer::SetCurrentLanguage("Hebrew");
    // Built inactive, so the text can be set before the components are enabled and apply the
    // direction.
    const auto row = test::BuildObject(R"({ active: false,
        HorizontalLayoutGroup: { ChildAlignment: "LowerLeft" }, RTLLayoutGroup: { ReverseArrangement: true },
        /Label: { UberText: { Alignment: "LowerRight", MaxCharacterPerLine: 7 } } })");
    const auto group = row->GetComponent<engine::LinearLayoutGroup>();
    const auto text = row->GetComponentInChildren<UberText>(true);
    text->SetText("אב <b>גדהו</b> זח");
    row->SetActive(true);
    // At most 7 characters fit on a line. The first two words make 2 + 1 + 4 = 7 when the tags are
    // not counted, so the space after them becomes the break.
    EXPECT_EQ(text->GetText(), "אב <b>גדהו</b>\nזח");
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerLeft);
    // The lines are already broken by hand, so wrapping is turned off to keep them as they are.
    EXPECT_EQ(text->HorizontalOverflow(), engine::HorizontalWrapMode::Overflow);
    EXPECT_EQ(group->ChildAlignment(), TextAnchor::LowerRight);
    EXPECT_TRUE(group->ReverseArrangement());

    Localizer::SetCurrentLanguage("English");
    // The new language takes effect when the components are enabled again. Alignment, wrapping and
    // order then have to be back at their authored values, not mirrored a second time.
    row->SetActive(false);
    row->SetActive(true);
    text->SetText("back again");
    EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
    EXPECT_EQ(text->HorizontalOverflow(), engine::HorizontalWrapMode::Wrap);
    EXPECT_FALSE(group->ReverseArrangement());
}

TEST_F(LocalizationTest, ScriptFixesLeaveTagsWhole) {
    // The digits of the text are replaced, while those inside the tag stay, since the tag could
    // not be read otherwise.
    EXPECT_EQ(engine::FixRightToLeft("<size=12>12</size>", true), "<size=12>١٢</size>");
    // A closing tag that was never opened is dropped, and open ones are closed from the inside
    // out, size before b.
    EXPECT_EQ(engine::BalanceRichTextTags("</i><b>a<size=9>b"), "<b>a<size=9>b</size></b>");
}

} // namespace
