// The calls of the window system's and the image library, forwarded to them as they are first made: see
// `SharedLibrary`. A function that the game starts to use is added here, in the order of the names.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/shared_library.h"

namespace {

// Both objects are `constinit`, so they are set up before any code of the program runs, and a
// forwarded call made while another source file's globals are being constructed finds its library
// object ready. A constructor that could not run at compile time would not build. The file name
// carries the ABI number by which the dynamic loader knows the library, as the plain `.so` name
// usually comes only with development packages. Another number there means another binary
// interface, so the signatures below would have to be checked against its header.
constinit engine::SharedLibrary Sdl("libSDL2-2.0.so.0");
// The image library is a shared library of its own, so it has its own object, and each line below
// names the one it goes through: `Image` for the `IMG_` functions, `Sdl` for the `SDL_` ones.
// Surfaces and `SDL_RWops` pointers pass between the two, so both must belong to the same major
// version of SDL.
constinit engine::SharedLibrary Image("libSDL2_image-2.0.so.0");

} // namespace

// Each entry gives the library, the return type, the function, its typed parameters, and the bare
// names to pass on. The lists stand in parentheses so that their commas do not split the macro's
// arguments. The names must keep the order of the parameters: in `IMG_LoadSizedSVG_RW`, `(src,
// height, width)` would compile and swap the sizes. Some entries belong together: text from
// `SDL_GetClipboardText` is released with `SDL_free`, and samples from `SDL_LoadWAV_RW` with
// `SDL_FreeWAV`. A variadic function does not fit this form, since its extra arguments have no
// names to pass on.
QUOR_FORWARD(Sdl, SDL_RWops*, SDL_AllocRW, (), ())
QUOR_FORWARD(Sdl, int, SDL_BuildAudioCVT,
             (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
              SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),
             (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate))
QUOR_FORWARD(Sdl, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
QUOR_FORWARD(Sdl, int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt))
QUOR_FORWARD(Sdl, int, SDL_ConvertPixels,
             (int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format, void* dst,
              int dst_pitch),
             (width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch))
QUOR_FORWARD(Sdl, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
             (src, pixel_format, flags))
QUOR_FORWARD(Sdl, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
             (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
             (pixels, width, height, depth, pitch, format))
QUOR_FORWARD(Sdl, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
             (title, x, y, w, h, flags))
QUOR_FORWARD(Sdl, void, SDL_FreeRW, (SDL_RWops * area), (area))
QUOR_FORWARD(Sdl, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
QUOR_FORWARD(Sdl, void, SDL_FreeWAV, (Uint8 * audio_buf), (audio_buf))
QUOR_FORWARD(Sdl, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
QUOR_FORWARD(Sdl, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QUOR_FORWARD(Sdl, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
QUOR_FORWARD(Sdl, int, SDL_GL_SetSwapInterval, (int interval), (interval))
QUOR_FORWARD(Sdl, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
QUOR_FORWARD(Sdl, char*, SDL_GetClipboardText, (), ())
QUOR_FORWARD(Sdl, int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))
QUOR_FORWARD(Sdl, const char*, SDL_GetCurrentVideoDriver, (), ())
QUOR_FORWARD(Sdl, int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
QUOR_FORWARD(Sdl, const char*, SDL_GetError, (), ())
QUOR_FORWARD(Sdl, const char*, SDL_GetHint, (const char* name), (name))
QUOR_FORWARD(Sdl, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
QUOR_FORWARD(Sdl, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
QUOR_FORWARD(Sdl, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
QUOR_FORWARD(Sdl, SDL_bool, SDL_HasColorKey, (SDL_Surface * surface), (surface))
QUOR_FORWARD(Sdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))
QUOR_FORWARD(Sdl, SDL_AudioSpec*, SDL_LoadWAV_RW,
             (SDL_RWops * src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf, Uint32* audio_len),
             (src, freesrc, format, audio_buf, audio_len))
QUOR_FORWARD(Sdl, SDL_AudioDeviceID, SDL_OpenAudioDevice,
             (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
              int allowed_changes),
             (device, iscapture, desired, obtained, allowed_changes))
QUOR_FORWARD(Sdl, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
QUOR_FORWARD(Sdl, int, SDL_PollEvent, (SDL_Event * event), (event))
QUOR_FORWARD(Sdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
QUOR_FORWARD(Sdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
QUOR_FORWARD(Sdl, int, SDL_RWclose, (SDL_RWops * context), (context))
QUOR_FORWARD(Sdl, int, SDL_SetClipboardText, (const char* text), (text))
QUOR_FORWARD(Sdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
QUOR_FORWARD(Sdl, SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
             (name, value, priority))
QUOR_FORWARD(Sdl, void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h), (window, min_w, min_h))
QUOR_FORWARD(Sdl, Uint32, SDL_WasInit, (Uint32 flags), (flags))
QUOR_FORWARD(Sdl, void, SDL_free, (void* mem), (mem))

QUOR_FORWARD(Image, SDL_Surface*, IMG_LoadPNG_RW, (SDL_RWops * src), (src))
QUOR_FORWARD(Image, SDL_Surface*, IMG_LoadSVG_RW, (SDL_RWops * src), (src))
QUOR_FORWARD(Image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height), (src, width, height))
QUOR_FORWARD(Image, int, IMG_SavePNG_RW, (SDL_Surface * surface, SDL_RWops* dst, int freedst), (surface, dst, freedst))
