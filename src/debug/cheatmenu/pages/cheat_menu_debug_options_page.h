#pragma once

#include <string>

#include <vector>

#include "core/debug/debug_method_attribute.h"
#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/containers.h"

class DebugOption;

namespace engine {
class Method;
}

/// Turns every debug option on or off and edits its argument with a control that suits its kind.
class CheatMenuDebugOptionsPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDebugOptionsPage);

public:
    std::string Name() const override { return "Debug Options"; }
    int Priority() const override { return CheatMenuPriority::DebugOptions; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;

    /// The presets, as rows that come out even, each button tinted when it is the current one. Returns the one
    /// pressed, or the current text.
    static std::string DrawPresets(const DebugOption& option, const std::string& current, int perRow);

private:
    void DrawTimeScale();
    void DrawOption(DebugOption& option);
    /// The argument as edited in this pass.
    std::string DrawArgument(DebugOption& option, const std::string& argument);

    /// The option whose tooltip, or whose preset grid, is unfolded.
    const DebugOption* m_ActiveTooltip = nullptr;
    const DebugOption* m_ActivePresets = nullptr;
};

/// The log lines since start-up, captured whether or not the menu exists, with pause, copy and clear.
class CheatMenuDebugLog : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDebugLog);

public:
    /// One more than the hundred that the queue keeps before it drops the oldest.
    static constexpr int MaxLines = 101;

    std::string Name() const override { return "Logs"; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;

    /// Starts the capture of a development build; a release build captures nothing.
    static void Init();
    static void OnApplicationQuit();
    /// The text of the last error, assert or exception.
    static const std::string& LastError();
    /// Oldest first.
    static std::vector<std::string> Lines();
};

/// Runs the functions that carry `DebugMethodAttribute`, by category.
class CheatMenuDebugFunctionPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDebugFunctionPage);

public:
    std::string Name() const override { return "Debug Functions"; }
    int Priority() const override { return CheatMenuPriority::DebugFunctions; }
    void OnInitialize(Tabs tabs) override;
    void DrawGUI() override;

private:
    struct Function {
        DebugMethodAttribute Mark;
        const engine::Method* Method = nullptr;
    };

    std::string m_Category;
    std::vector<std::string> m_Categories;
    OrderedMap<std::string, std::vector<Function>> m_Methods;
};
