/*
 * Draws the debug page of a unit's stats in a test GUI and checks where the texts land. Each test
 * fills an AppliedStats, wraps its pooled handle in an inspected object, draws it from the GUI's
 * drawing event, steps some frames, and then searches the controls of the last pass by their text.
 * One test uses a wide page and then disposes the stats; the other uses a narrow page, where the
 * sources stand below each other.
 */
#include "combat/stats/stat_debuggable_util.h"

#include "combat/stats/applied_stats.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gui/gui.h"
#include "support/menu_test.h"

using engine::Gui;

namespace {

// Gives the page fixed texts and a pooled handle. The stats themselves stay with the test, which
// can dispose them while the page is still being drawn.
class Inspected : public IStatDebuggable {
public:
    explicit Inspected(PooledHandle<AppliedStats> stats) : m_Stats(std::move(stats)) {}
    std::string StatDebugName() const override { return "Vessa"; }
    std::vector<std::string> StatDebugLines() const override { return {"Level 3", "Room 2"}; }
    PooledHandle<AppliedStats> StatDebugHandle() const override { return m_Stats; }

private:
    PooledHandle<AppliedStats> m_Stats;
};

} // namespace

class StatDebuggableTest : public MenuTest {};

TEST_F(StatDebuggableTest, ThePageHasARowPerStatInThreeColumnsUntilTheStatsAreDisposed) {
    engine::Screen::SetDisplaySize(600, 400);
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    stats->ModifyStat(CoreUnitStat::HP, AppliedStatMod::ModType::Add, 99, AppliedStatMod::ModSource::Gear);
    // HP starts from a base of 1, so the total the page must show is (1 + 99) * (1 + 0.5) = 150.
    stats->ModifyStat(CoreUnitStat::HP, AppliedStatMod::ModType::Multiply, 0.5f, AppliedStatMod::ModSource::Cheat);
    stats->ModifyStat(CoreUnitStat::MoveSpeed, AppliedStatMod::ModType::Add, 4, AppliedStatMod::ModSource::Track);
    const Ref<Inspected> inspected = New<Inspected>(PooledHandle<AppliedStats>(stats));

    std::vector<Rect> last;
    Gui::Drawing() += [&] {
        StatDebuggableUtil::DrawStats(*inspected);
        // Must follow DrawStats directly, as it records the area of whatever was drawn last.
        last.push_back(Gui::LastRect());
    };
    Step(2);
    MenuTest::Screenshot("stat_page");
    ASSERT_FALSE(last.empty());
    const Rect table = last.back();
    // Finds the first control whose text begins with the given words. A miss fails the test but
    // returns an empty area, so the remaining checks still run.
    const auto label = [](std::string_view start) {
        for (const auto& control : Gui::LastPass()) {
            if (control.Text.starts_with(start)) return control.Area;
        }
        ADD_FAILURE() << "no label " << start;
        return Rect{};
    };
    using namespace StatDebuggableUtil;
    const Rect key = label("HP"), total = label("150"), mods = label("=1(Base)");
    EXPECT_EQ(key.y, total.y);
    EXPECT_EQ(key.y, mods.y) << "a stat's modifications stand in its row";
    EXPECT_GE(total.x, key.x + KEY_WIDTH);
    EXPECT_GE(mods.x, total.x + TOTAL_WIDTH);

    stats->Dispose();
    // Clears the areas from before the disposal, so that what is compared below was drawn
    // afterwards.
    last.clear();
    Step(2);
    ASSERT_FALSE(last.empty());
    EXPECT_LT(last.back().height, table.height / 2); // only the one line is left
    EXPECT_LT(last.back().y, table.y);
}

TEST_F(StatDebuggableTest, OnANarrowPageEachSourceStandsOnTheRowOfItsStatWithItsValue) {
    engine::Screen::SetDisplaySize(330, 600);
    const Ref<AppliedStats> stats = AppliedStats::CreateEmpty();
    for (const float add : {4.0f, 15.0f, 20.0f, 40.0f})
        stats->ModifyStat(CoreUnitStat::HP, AppliedStatMod::ModType::Add, add, AppliedStatMod::ModSource::Gear);
    stats->ModifyStat(CoreUnitStat::Damage, AppliedStatMod::ModType::Add, 6, AppliedStatMod::ModSource::Perk);
    const Ref<Inspected> inspected = New<Inspected>(PooledHandle<AppliedStats>(stats));
    Gui::Drawing() += [&] { StatDebuggableUtil::DrawStats(*inspected); };
    Step(2);
    MenuTest::Screenshot("stat_page_narrow");

    // Matches the whole text, unlike the prefix search of the test above, because each source line
    // has to be exact.
    const auto area = [](std::string_view text) {
        const auto& controls = Gui::LastPass();
        const auto found = std::ranges::find_if(controls, [&](const auto& c) { return c.Text == text; });
        EXPECT_NE(found, controls.end()) << text;
        return found == controls.end() ? Rect{} : found->Area;
    };
    // Control areas are in GUI units, so the width in pixels is divided by the scale before
    // comparing.
    const float pageWidth = 330 / Gui::Scale();
    const Rect base = area("=1(Base)");
    float below = base.y;
    // The four additions share one pair of brackets, opened on the first line and closed on the
    // last.
    for (const char* line : {"+ ( 4[Gear]", "+ 15[Gear]", "+ 20[Gear]", "+ 40[Gear])"}) {
        const Rect mod = area(line);
        EXPECT_EQ(mod.x, base.x) << line;
        EXPECT_GT(mod.y, below) << line << " stands under the one before";
        EXPECT_LE(mod.x + mod.width, pageWidth) << line << " is on the page";
        // Carries this line's position on, so each source is compared with the one above it and
        // the next stat with the last source.
        below = mod.y;
    }
    EXPECT_GT(area("Damage").y, below) << "the next stat's row begins under the last source of the one before";
}
