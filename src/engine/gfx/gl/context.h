#pragma once

struct SDL_Window;

/// The one GL context. It lasts as long as the process, so nothing on the GPU ever has to be made twice.
namespace engine::gl {

/// Opens the visible window and makes its context; throws `NotSupportedException`.
SDL_Window* OpenWindowContext(const char* title, int width, int height);
/// Makes an offscreen context unless there is one already; throws `NotSupportedException`.
void RequireContext();
bool HasContext();

} // namespace engine::gl
