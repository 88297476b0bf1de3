#include "engine/device/clipboard.h"

#include <SDL.h>

namespace engine::Clipboard {

namespace {

std::string& TextWithoutWindow() {
    static std::string text;
    return text;
}

bool HasDesktop() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

std::string Text() {
    if (!HasDesktop()) return TextWithoutWindow();
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void SetText(const std::string& text) {
    TextWithoutWindow() = text;
    if (HasDesktop()) SDL_SetClipboardText(text.c_str());
}

} // namespace engine::Clipboard
