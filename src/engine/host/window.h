#pragma once

#include <string>

#include "engine/base/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// The desktop window that stands in for the phone's display. The mouse is a touch, and Escape the back key. There is
/// one at most, and it stays open until the process ends.
class Window {
public:
    /// Throws `NotSupportedException` when there is no display or no OpenGL ES 3.0.
    explicit Window(const std::string& title);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Passes what has happened on to `Input`, `Screen` and `Application`.
    void PollEvents();
    /// Draws a picture and shows it, unless it would be the one that the window already shows.
    void Present();
    bool IsMinimized() const;

private:
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(int kind);
    void MeasureDisplay();

    SDL_Window* m_Window;
    int m_SwapInterval = -1;
    bool m_MustShow = true;
    Vector2Int m_ShownSize{};
};

} // namespace engine
