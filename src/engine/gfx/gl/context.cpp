/*
 * Creates the process's single OpenGL ES 3.0 context through SDL, either with a visible window or
 * offscreen. Both ways share CreateContext and record the result in one variable, so whichever
 * comes first decides: a window must be opened before RequireContext is called, while
 * RequireContext does nothing once a context exists.
 */
#include "engine/gfx/gl/context.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/base/exception.h"

namespace engine::gl {
namespace {

// Set once on success and not cleared here. It stays null after a failed attempt, so another can
// be made.
SDL_GLContext s_Context = nullptr;

// Appends SDL's last error, so it has to be called right after the failing call, before another
// SDL call replaces the message.
[[noreturn]] void Fail(const char* what) {
    throw NotSupportedException(fmt::format("{}: {}", what, SDL_GetError()));
}

SDL_Window* CreateContext(const char* title, int width, int height, Uint32 flags) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Cannot start the video system");
    // The attributes must be set before the window is made, because SDL uses them to choose the
    // window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Asks for no depth bits, so the window's own framebuffer may come without any; depth testing
    // needs a framebuffer that brings its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | flags);
    if (!window) Fail("Cannot open a window for OpenGL ES 3.0");
    // SDL also makes the new context current on the calling thread, so GL calls can follow there
    // at once.
    s_Context = SDL_GL_CreateContext(window);
    if (!s_Context) Fail("Cannot make an OpenGL ES 3.0 context");
    return window;
}

} // namespace

// Throws if a context exists already, be it offscreen or from an earlier window. On a high-density
// display the drawable can have more pixels than the width and height given here, which are in
// window units.
SDL_Window* OpenWindowContext(const char* title, int width, int height) {
    if (s_Context) throw InvalidOperationException("The window must be opened before anything is drawn");
    return CreateContext(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

void RequireContext() {
    if (s_Context) return;
    // Must be set before the video system starts, as SDL picks its driver then. The override
    // priority makes it win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Nobody polls for events here, so SDL must not turn signals into them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hidden window exists because SDL ties the making of a context to one.
    CreateContext("", 16, 16, SDL_WINDOW_HIDDEN);
}

bool HasContext() {
    return s_Context != nullptr;
}

} // namespace engine::gl
