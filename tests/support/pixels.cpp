/*
 * Saves captures of the screen on request; without QUOR_SCREENSHOTS in the environment, nothing is
 * captured.
 */
#include "support/pixels.h"

#include <cstdlib>

#include "engine/base/format.h"
#include "engine/gfx/graphics.h"

namespace test {

void SaveScreenshot(std::string_view name) {
    if (const char* folder = std::getenv("QUOR_SCREENSHOTS")) {
        engine::Graphics::Capture().SavePng(Concat(folder, "/", name, ".png"));
    }
}

} // namespace test
