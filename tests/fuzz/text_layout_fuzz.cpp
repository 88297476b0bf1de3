/*
 * Sends raw bytes through the Thai, line-breaking, right-to-left and tag fixes, then lays out the
 * untouched text with best fit and an outline. Results are dropped, as only a fault matters.
 */
#include "engine/base/log.h"
#include "engine/text/rich_text.h"
#include "engine/text/script_fixes.h"
#include "engine/text/text_layout.h"
#include "fuzz/fuzz_target.h"

QUOR_FUZZ_INPUT(text_layout)(const uint8_t* data, size_t size) {
    engine::Log::SetConsoleOutput(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BalanceRichTextTags(engine::FixRightToLeft(engine::BreakLines(engine::AdjustThaiMarks(text), 8), true));

    engine::TextLayout layout;
    layout.Set(text, {.BestFit = true});
    std::vector<engine::GlyphQuad> quads;
    layout.AppendQuads({200, 200}, {.OutlineWidth = 2}, quads);
    return 0;
}
