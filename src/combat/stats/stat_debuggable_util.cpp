#include "combat/stats/stat_debuggable_util.h"

#include "combat/stats/applied_stats.h"
#include "engine/base/strings.h"
#include "engine/gui/gui.h"

using engine::Gui;

namespace StatDebuggableUtil {
namespace {

/// One column: its heading, then one line per stat.
template <class Line>
void Column(std::string_view heading, float width, const engine::GuiStyle& style, Line line,
            const OrderedMap<std::string, std::vector<std::string>>& strings) {
    Gui::BeginVertical(nullptr, {.Width = width});
    Gui::Label(heading, &style, {.Width = width});
    for (const auto& [key, lines] : strings) Gui::Label(line(key, lines), &style, {.Width = width});
    Gui::EndVertical();
}

} // namespace

void DrawStats(const IStatDebuggable& draw) {
    Gui::Label(draw.StatDebugName());
    const PooledHandle<AppliedStats> handle = draw.StatDebugHandle();
    if (!handle.IsValid()) {
        Gui::Label("Stats Disposed");
        return;
    }
    for (const std::string& line : draw.StatDebugLines()) Gui::Label(line);
    Gui::Space(20);

    const auto strings = handle->GetStatStrings();
    engine::GuiStyle left = Gui::Skin().Label;
    left.WordWrap = false;
    engine::GuiStyle right = left;
    right.Alignment = engine::TextAnchor::UpperRight;
    Gui::BeginHorizontal();
    Column("Stat", KEY_WIDTH, right, [](const std::string& key, const auto&) { return key; }, strings);
    Column("Total", TOTAL_WIDTH, left, [](const std::string&, const auto& lines) { return lines.at(0); }, strings);
    Column(
        "Mods", MODS_WIDTH, left,
        [](const std::string&, const std::vector<std::string>& lines) {
            return engine::Join(" ", std::vector<std::string>(lines.begin() + 1, lines.end()));
        },
        strings);
    Gui::EndHorizontal();
}

} // namespace StatDebuggableUtil
