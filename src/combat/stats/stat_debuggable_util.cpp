#include "combat/stats/stat_debuggable_util.h"

#include <span>
#include "combat/stats/applied_stats.h"

#include "engine/gui/gui.h"

using engine::Gui;

namespace StatDebuggableUtil {
namespace {

struct Styles {
    engine::GuiStyle Left;
    engine::GuiStyle Right;
};

/// One stat: its key and its total in their columns, then its inspection lines one under another in the rest of the
/// row, so that each source stays readable beside its value on a narrow page.
void Row(std::string_view key, std::string_view total, std::span<const std::string> mods, const Styles& styles) {
    Gui::BeginHorizontal();
    Gui::Label(key, &styles.Right, {.Width = KEY_WIDTH});
    Gui::Label(total, &styles.Left, {.Width = TOTAL_WIDTH});
    Gui::BeginVertical();
    for (const std::string& line : mods) Gui::Label(line, &styles.Left);
    Gui::EndVertical();
    Gui::EndHorizontal();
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

    Styles styles{.Left = Gui::Skin().Label};
    styles.Left.WordWrap = false;
    styles.Right = styles.Left;
    styles.Right.Alignment = engine::TextAnchor::UpperRight;
    const std::string heading = "Mods";
    Gui::BeginVertical();
    Row("Stat", "Total", {&heading, 1}, styles);
    for (const auto& [key, lines] : handle->GetStatStrings())
        Row(key, lines.at(0), std::span(lines).subspan(1), styles);
    Gui::EndVertical();
}

} // namespace StatDebuggableUtil
