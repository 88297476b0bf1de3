#pragma once

#include <utility>

#include "engine/gui/gui.h"

namespace MasterHarnvik::Editor {

/// Keeps an immediate-mode GUI group open until the end of the caller's scope, however that ends.
class [[nodiscard]] UsableGUI {
public:
    UsableGUI(const UsableGUI&) = delete;
    UsableGUI& operator=(const UsableGUI&) = delete;
    /// The moved-from scope closes nothing.
    UsableGUI(UsableGUI&& other) noexcept : m_End(std::exchange(other.m_End, nullptr)) {}
    ~UsableGUI();

    /// Ends the group early.
    void Dispose();

protected:
    explicit UsableGUI(void (*end)()) : m_End(end) {}

private:
    void (*m_End)();
};

/// A row. With a colour, only the group itself is tinted, not its content.
class [[nodiscard]] UsableHorizontalGUI : public UsableGUI {
public:
    static UsableHorizontalGUI Use(const engine::GuiLayout& layouts = {});
    static UsableHorizontalGUI Use(const engine::GuiStyle* style, const engine::GuiLayout& layouts = {});
    static UsableHorizontalGUI Use(const engine::GuiStyle* style, Color color, const engine::GuiLayout& layouts = {});

private:
    UsableHorizontalGUI() : UsableGUI(engine::Gui::EndHorizontal) {}
};

/// A column. With a colour, only the group itself is tinted, not its content.
class [[nodiscard]] UsableVerticalGUI : public UsableGUI {
public:
    static UsableVerticalGUI Use(const engine::GuiLayout& layouts = {});
    static UsableVerticalGUI Use(const engine::GuiStyle* style, const engine::GuiLayout& layouts = {});
    static UsableVerticalGUI Use(const engine::GuiStyle* style, Color color, const engine::GuiLayout& layouts = {});

private:
    UsableVerticalGUI() : UsableGUI(engine::Gui::EndVertical) {}
};

/// A scroll view; `scrollPos` is updated for the next pass.
class [[nodiscard]] UsableScrollRectGUI : public UsableGUI {
public:
    static UsableScrollRectGUI Use(Vector2& scrollPos, const engine::GuiLayout& layouts = {});
    static UsableScrollRectGUI Use(Vector2& scrollPos, const engine::GuiStyle* style,
                                   const engine::GuiLayout& layouts = {});

private:
    UsableScrollRectGUI() : UsableGUI(engine::Gui::EndScrollView) {}
};

/// A fixed rectangle of the screen, in GUI units.
class [[nodiscard]] UsableAreaGUI : public UsableGUI {
public:
    static UsableAreaGUI Use(const Rect& area, const engine::GuiStyle* style = nullptr);
    static UsableAreaGUI Use(const Rect& area, const engine::GuiStyle* style, Color color);

private:
    UsableAreaGUI() : UsableGUI(engine::Gui::EndArea) {}
};

} // namespace MasterHarnvik::Editor
