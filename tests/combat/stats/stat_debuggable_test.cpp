#include "combat/stats/stat_debuggable_util.h"

#include "combat/stats/applied_stats.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/gui/gui.h"
#include "support/menu_test.h"

using engine::Gui;

namespace {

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
    stats->ModifyStat(CoreUnitStat::HP, AppliedStatMod::ModType::Multiply, 0.5f, AppliedStatMod::ModSource::Cheat);
    stats->ModifyStat(CoreUnitStat::MoveSpeed, AppliedStatMod::ModType::Add, 4, AppliedStatMod::ModSource::Track);
    const Ref<Inspected> inspected = New<Inspected>(PooledHandle<AppliedStats>(stats));

    std::vector<Rect> last;
    Gui::Drawing() += [&] {
        StatDebuggableUtil::DrawStats(*inspected);
        last.push_back(Gui::LastRect());
    };
    Step(2);
    MenuTest::Screenshot("stat_page");
    ASSERT_FALSE(last.empty());
    const Rect table = last.back();
    using namespace StatDebuggableUtil;
    EXPECT_GE(table.width, KEY_WIDTH + TOTAL_WIDTH + MODS_WIDTH); // and the gaps between the columns
    EXPECT_LT(table.width, KEY_WIDTH + TOTAL_WIDTH + MODS_WIDTH + 20);

    stats->Dispose();
    last.clear();
    Step(2);
    ASSERT_FALSE(last.empty());
    EXPECT_LT(last.back().height, table.height / 2); // only the one line is left
    EXPECT_LT(last.back().y, table.y);
}
