/*
 * Draws the debug option editor, the captured log and the buttons for marked debug functions. Log
 * lines reach OnLog through a listener; it filters them, folds repeats and prefixes errors before
 * StoreLine queues them in the one LogCapture of the process, which the log page shows and steers.
 * The options page works from the current option state on each pass: DrawArgument returns the
 * edited text and DrawOption writes it back only when it changed. The function page scans the
 * reflected types once, in OnInitialize, and afterwards draws from its own lists.
 */
#include "debug/cheatmenu/pages/cheat_menu_debug_options_page.h"

#include <deque>

#include "core/logging/str.h"
#include "core/options/hlogs_debug_options.h"
#include "core/time/time_scale_manager.h"
#include "core/util/gui_util.h"
#include "core/util/util.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/main_thread_log_listener.h"
#include "engine/base/strings.h"
#include "engine/device/clipboard.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "engine/reflect/type.h"
#include "engine/reflect/value.h"

QUOR_REGISTER(CheatMenuDebugOptionsPage) {}
QUOR_REGISTER(CheatMenuDebugLog) {}
QUOR_REGISTER(CheatMenuDebugFunctionPage) {}

using Core::GUIUtil::UsableHorizontal;
using engine::Gui;
using engine::GuiStyle;

namespace {

constexpr float TooltipButtonWidth = 20;
constexpr float PresetButtonWidth = 25;
constexpr float SliderFieldWidth = 45;
// These two are upper limits for a row; DrawPresets may put fewer on each to balance the rows.
constexpr int StringPresetsPerRow = 7;
constexpr int DropdownPresetsPerRow = 9;
constexpr int CategoriesPerRow = 3;
constexpr float FunctionSpace = 10;
const Color CurrentPreset{1.0f, 0.92f, 0.016f};

// ---- The log capture, shared by the process --------------------------------------------------------------------

/// The log page's data, which lives as long as the process and fills before any page exists.
struct LogCapture {
    std::deque<std::string> m_Logs;
    // While set, new lines are dropped, not held back, so resuming does not bring them in.
    bool m_Pause = false;
    Vector2 m_ScrollPosition;
    std::vector<std::string> m_Filters;
    /// The option text that `m_Filters` was made from.
    std::string m_SourceFilters;
    // The last text that got past the filter, without any prefix, so that it can be compared with
    // the next incoming text.
    std::string m_LastLog;
    // Counts the repeats after the first occurrence, which has already been stored.
    int m_Duplicate = 0;
    std::string m_LastError;
    engine::MainThreadLogListener m_Listener;
};

/// Separates the filter texts of the filter option.
constexpr char SPLIT = ',';

// The capture is built on the first call, so it can be used from any point of start-up without
// depending on the order in which globals are constructed.
LogCapture& Capture() {
    static LogCapture capture;
    return capture;
}

void StoreLine(std::string line) {
    LogCapture& capture = Capture();
    if (capture.m_Pause) return;
    // Drops the oldest line before adding, so the queue never holds more than MaxLines.
    if (capture.m_Logs.size() >= CheatMenuDebugLog::MaxLines) capture.m_Logs.pop_front();
    capture.m_Logs.push_back(std::move(line));
}

/// A line passes while the filter option is off or empty, and otherwise when it holds one of the option's texts.
bool PassesFilter(std::string_view text) {
    std::string filter;
    if (!HLogsDebugOptions::HLogsFilter.IsStringSet(filter)) return true;
    LogCapture& capture = Capture();
    // The option text is split again only when it has changed, as this runs for every incoming
    // line. A text such as " a, ,b " gives the two pieces "a" and "b", because blank pieces are
    // skipped.
    if (filter != capture.m_SourceFilters) {
        capture.m_Filters.clear();
        for (const std::string& piece : engine::Split(filter, SPLIT)) {
            if (std::string trimmed = engine::Trim(piece); !trimmed.empty()) capture.m_Filters.push_back(trimmed);
        }
        capture.m_SourceFilters = filter;
    }
    // One matching piece is enough. If the option text held nothing but separators and blanks, the
    // list is empty and no line matches.
    return std::ranges::any_of(capture.m_Filters,
                               [&](const std::string& piece) { return Core::Str::Contains(text, piece); });
}

void OnLog(engine::LogLevel level, std::string_view text) {
    using engine::LogLevel;
    // Leaves before anything is recorded, so while this option is set the last error is not
    // updated either.
    if (HLogsDebugOptions::HLogsDisabled.IsSet()) return;
    // The log keeps no stack traces, so "HLogs Callstacks Disabled" has nothing to drop.
    if (level != LogLevel::Exception && !PassesFilter(text)) return;
    LogCapture& capture = Capture();
    // Only consecutive repeats are folded. The texts A, A, A, B are stored as "A", "[DUPLICATE] x2
    // A" and "B": the count is written when a different text arrives, ahead of that text, which
    // keeps the lines in order.
    if (text == capture.m_LastLog) {
        ++capture.m_Duplicate;
        return;
    }
    if (capture.m_Duplicate > 0) {
        StoreLine(Concat("[DUPLICATE] x", capture.m_Duplicate, " ", capture.m_LastLog));
        capture.m_Duplicate = 0;
    }
    capture.m_LastLog = text;
    if (level == LogLevel::Error || level == LogLevel::Assert) {
        // Set here and not in StoreLine, so the last error is kept up to date even while the page
        // is paused.
        capture.m_LastError = text;
        return StoreLine(Concat("[ERROR] ", text));
    }
    if (level == LogLevel::Exception) {
        capture.m_LastError = text;
        return StoreLine(Concat("[EXCEPTION] ", text));
    }
    StoreLine(std::string(text));
}

// ---- The options page ------------------------------------------------------------------------------------------

bool IsEditorOnly(std::string_view group) {
    return std::ranges::find(DebugOption::Group::EditorOnlyGroups, group) != DebugOption::Group::EditorOnlyGroups.end();
}

} // namespace

void CheatMenuDebugOptionsPage::DrawGUI() {
    DrawTimeScale();
    const GuiStyle groupStyle{.FontSize = 15, .TextColor = Color(1.0f, 0.85f, 0.4f), .Padding = 2};
    for (const std::string& group : DebugOption::GetGroupNames()) {
        if (IsEditorOnly(group)) continue;
        Gui::Label(group, &groupStyle);
        for (DebugOption* option : DebugOption::GetGroupOptions(group)) {
            if (option->CanShow()) DrawOption(*option);
        }
    }
    if (Gui::Button("Reset all options")) DebugOption::Reset();
}

void CheatMenuDebugOptionsPage::DrawTimeScale() {
    const auto row = UsableHorizontal::Use();
    if (!Core::TimeScaleManager::Exists()) return;
    const Ref<Core::TimeScaleManager> timeScale = Core::TimeScaleManager::Get();
    if (Gui::Button(" < ")) timeScale->EditorDec();
    Gui::Label(Concat("Time Scale ", timeScale->GetEditorSlowMo(), "%"));
    if (Gui::Button(" > ")) timeScale->EditorInc();
}

void CheatMenuDebugOptionsPage::DrawOption(DebugOption& option) {
    // The state from before the click decides the whole pass. An option switched on by the button
    // below gets its argument control in the next pass.
    const bool isSet = option.IsSet();
    const bool hasTooltip = !option.Tooltip().empty();
    {
        const auto row = UsableHorizontal::Use();
        const float width = CheatMenu::ContentWidth() - (hasTooltip ? TooltipButtonWidth : 0.0f);
        if (Gui::Button(BulletRow(isSet, option.Name()), &RowStyle(), {.Width = width})) {
            if (isSet) {
                option.Clear();
            } else {
                option.Set();
            }
        }
        // A single pointer remembers the unfolded tooltip, so opening one folds the other. The
        // test for a tooltip comes first, and without one no button is drawn.
        if (hasTooltip && Gui::Button(m_ActiveTooltip == &option ? "▼" : "◀", nullptr, {.Width = TooltipButtonWidth}))
            m_ActiveTooltip = m_ActiveTooltip == &option ? nullptr : &option;
    }
    const std::string& argument = DebugOption::GetArg(option);
    if (isSet) {
        // DrawArgument returns the old text when nothing was edited, and this comparison keeps
        // untouched arguments from being written on every pass.
        if (const std::string edited = DrawArgument(option, argument); edited != argument)
            DebugOption::SetArg(option, edited);
    }
    if (m_ActiveTooltip == &option) Gui::Label(option.Tooltip(), &SmallStyle());
}

// The kinds are tried in turn and the first match draws the control. StringWithDropdown has to
// come before Dropdown, because DrawPresets reaches the items of both through a cast to Dropdown;
// the other way round, the free text field would be lost.
std::string CheatMenuDebugOptionsPage::DrawArgument(DebugOption& option, const std::string& argument) {
    const auto field = [&option](const std::string& text, const engine::GuiLayout& layout = {}) {
        return option.IsSecret() ? Gui::PasswordField(text, 1024, layout) : Gui::TextField(text, 1024, layout);
    };
    if (dynamic_cast<DebugOption::String*>(&option)) return field(argument);
    // The field shows the parsed number and not the raw text. If the two differ in spelling, the
    // caller sees a change and stores the number's own form.
    if (dynamic_cast<DebugOption::Int*>(&option)) return field(engine::ToString(DebugOption::GetInt(option)));
    if (const auto* slider = dynamic_cast<DebugOption::Slider*>(&option)) {
        int32_t min = 0;
        int32_t max = 0;
        slider->GetSliderItems(min, max);
        const int32_t number = DebugOption::GetInt(option);
        const auto row = UsableHorizontal::Use();
        const float value = Gui::Slider(static_cast<float>(number), static_cast<float>(min), static_cast<float>(max),
                                        {.Width = CheatMenu::ContentWidth() - SliderFieldWidth});
        const int32_t slid = engine::RoundToInt(value);
        const std::string typed = field(engine::ToString(number), {.Width = SliderFieldWidth});
        // A moved slider wins over the text field. From 40, a slider value of 42.6 rounds to 43
        // and "43" is returned; a move that still rounds to 40 leaves the typed text in charge.
        return slid != number ? engine::ToString(slid) : typed;
    }
    if (const auto* dropdown = dynamic_cast<DebugOption::StringWithDropdown*>(&option)) {
        std::vector<std::string> presets;
        int current = -1;
        const bool hasPresets = dropdown->TryGetDropdownItems(presets, current);
        std::string edited;
        {
            const auto row = UsableHorizontal::Use();
            edited = field(argument, {.Width = CheatMenu::ContentWidth() - (hasPresets ? PresetButtonWidth : 0.0f)});
            if (hasPresets && Gui::Button("-", nullptr, {.Width = PresetButtonWidth}))
                m_ActivePresets = m_ActivePresets == &option ? nullptr : &option;
        }
        // The text just typed goes in as the current one, so it survives the pass unless a preset
        // is pressed, and the tint follows it.
        if (hasPresets && m_ActivePresets == &option) return DrawPresets(option, edited, StringPresetsPerRow);
        return edited;
    }
    if (const auto* dropdown = dynamic_cast<DebugOption::Dropdown*>(&option)) {
        std::vector<std::string> presets;
        int current = -1;
        if (dropdown->TryGetDropdownItems(presets, current))
            return DrawPresets(option, argument, DropdownPresetsPerRow);
        engine::Log::Warning(Concat("DebugOptions ", option.Name(),
                                    " is of type Dropdown but arg presets is null or empty. This shouldn't happen"));
        return field(argument);
    }
    // Reached by options of none of the kinds above; the unchanged text means that the caller
    // stores nothing.
    return argument;
}

std::string CheatMenuDebugOptionsPage::DrawPresets(const DebugOption& option, const std::string& current, int perRow) {
    std::vector<std::string> presets;
    int currentIndex = -1;
    const auto* dropdown = dynamic_cast<const DebugOption::Dropdown*>(&option);
    // An empty list must not get past this point: zero presets would give zero rows, and the
    // division by the number of rows below would fail.
    if (!dropdown || !dropdown->TryGetDropdownItems(presets, currentIndex) || presets.empty()) return current;
    const int count = static_cast<int>(presets.size());
    // Rows that come out even: 10 presets at 7 a row make two rows of 5.
    const int rows = perRow < 1 ? 1 : (count + perRow - 1) / perRow;
    // Both divisions round up. With 11 presets at 7 a row there are 2 rows, and 6 go on the first
    // and 5 on the second. A limit below 1 puts everything on one row.
    const int inRow = (count + rows - 1) / rows;
    std::string picked = current;
    for (int first = 0; first < count; first += inRow) {
        const auto row = UsableHorizontal::Use();
        const int last = std::min(first + inRow, count);
        // Measured by the buttons actually on this row, so a shorter last row still fills the full
        // width.
        const float width = CheatMenu::ContentWidth() / static_cast<float>(last - first);
        for (int i = first; i < last; ++i) {
            Gui::SetTint(presets[i] == current ? CurrentPreset : Color::White);
            if (Gui::Button(presets[i], &ExtraSmallButtonStyle(), {.Width = width})) picked = presets[i];
            // The tint applies to whatever is drawn next, so it goes back to white after each
            // button.
            Gui::SetTint(Color::White);
        }
    }
    return picked;
}

// ---- The log page ----------------------------------------------------------------------------------------------

void CheatMenuDebugLog::Init() {
    if (Core::Util::IsRelease()) return;
    Capture().m_Listener.Start(&OnLog);
}

void CheatMenuDebugLog::OnApplicationQuit() {
    Capture().m_Listener.Stop();
}

// Refers to the shared string itself, so a later error changes what the caller sees. It is empty
// until the first error and is not touched by the page's clear button.
const std::string& CheatMenuDebugLog::LastError() {
    return Capture().m_LastError;
}

// Returns a copy, which stays as it is while new lines arrive.
std::vector<std::string> CheatMenuDebugLog::Lines() {
    return {Capture().m_Logs.begin(), Capture().m_Logs.end()};
}

void CheatMenuDebugLog::DrawGUI() {
    CheatMenuPage::DrawGUI();
    LogCapture& capture = Capture();
    {
        const auto row = UsableHorizontal::Use();
        if (Gui::Button(capture.m_Pause ? "Resume" : "Pause")) capture.m_Pause = !capture.m_Pause;
        if (Gui::Button("Copy")) {
            for (const std::string& line : capture.m_Logs) Core::Str::AddNewLine(line);
            engine::Clipboard::SetText(Core::Str::Finish());
        }
        // Empties the queue only. The last text is still remembered, so if the same message comes
        // again it is counted as a repeat and not stored as a new line.
        if (Gui::Button("Clear")) capture.m_Logs.clear();
    }
    const auto scroll = Core::GUIUtil::UsableScrollRect::Use(capture.m_ScrollPosition);
    for (const std::string& line : capture.m_Logs) Gui::Label(line, &SmallStyle());
}

// ---- The debug-functions page ----------------------------------------------------------------------------------

void CheatMenuDebugFunctionPage::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    // Only a first choice: DrawGUI moves to an existing category if no function uses this one.
    m_Category = DebugMethodAttribute::DefaultCategory;
    for (const engine::Type* type : engine::TypeTable::All()) {
        // The guard sits inside the loop, so a type whose methods cannot be read is logged and the
        // scan goes on with the next.
        try {
            for (const engine::Method* method : type->Methods()) {
                // Only static methods without parameters qualify, because DrawGUI invokes them
                // with an empty instance and no arguments.
                const auto* mark = method->FindMark<DebugMethodAttribute>();
                // Inherited methods are listed once, under the class that declares them.
                if (!mark || !method->IsStatic() || !method->Parameters().empty() || &method->DeclaringType() != type)
                    continue;
                // The map and the list of names are filled together, so each listed category has
                // at least one function and the lookup in DrawGUI finds its entry.
                m_Methods[mark->Category].push_back({*mark, method});
                if (std::ranges::find(m_Categories, mark->Category) == m_Categories.end())
                    m_Categories.push_back(mark->Category);
            }
        } catch (const std::exception& error) {
            engine::Log::Error(Concat("CheatMenuDebugFunctionPage: cannot read ", type->Name(), ": ", error.what()));
        }
    }
}

void CheatMenuDebugFunctionPage::DrawGUI() {
    if (m_Methods.empty()) return Gui::Label("No Debug Functions found");
    // Taking the front is possible because the map is not empty, and every entry in it came with a
    // category name.
    if (std::ranges::find(m_Categories, m_Category) == m_Categories.end()) m_Category = m_Categories.front();
    for (size_t first = 0; first < m_Categories.size(); first += CategoriesPerRow) {
        const auto row = UsableHorizontal::Use();
        for (size_t i = first; i < std::min(first + CategoriesPerRow, m_Categories.size()); ++i) {
            Gui::SetTint(m_Categories[i] == m_Category ? CurrentPreset : Color::White);
            // The width is a fixed third, unlike in the preset grid: 7 categories give rows of 3,
            // 3 and 1, and the last button is no wider than the others.
            if (Gui::Button(m_Categories[i], nullptr, {.Width = CheatMenu::ContentWidth() / CategoriesPerRow}))
                m_Category = m_Categories[i];
            Gui::SetTint(Color::White);
        }
    }
    Gui::Space(FunctionSpace);
    for (const Function& function : m_Methods.at(m_Category)) {
        if (!Gui::Button(function.Mark.Label)) continue;
        function.Method->Invoke(engine::Value());
        // The function runs before the menu closes, and only those marked for it close the menu.
        if (function.Mark.CloseCheatMenu) Close();
    }
}
