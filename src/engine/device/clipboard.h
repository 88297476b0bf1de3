#pragma once

#include <string>

/// The desktop's clipboard. With no window the text is kept within the process.
namespace engine::Clipboard {

std::string Text();
void SetText(const std::string& text);

} // namespace engine::Clipboard
