/*
 * Splits a text such as "Debug HUD/Toggle HUD" into category and label, and keeps it whole as the
 * label unless it yields exactly two pieces.
 */
#include "core/debug/debug_method_attribute.h"

#include <vector>

DebugMethodAttribute::DebugMethodAttribute(std::string_view label, bool closeCheatMenu)
    : Category(DefaultCategory), Label(label), CloseCheatMenu(closeCheatMenu) {
    // A slash that begins the text splits nothing.
    if (label.find('/', 1) == std::string_view::npos) return;
    std::vector<std::string_view> pieces;
    for (size_t start = 0; start <= label.size();) {
        const size_t end = std::min(label.find('/', start), label.size());
        // Empty pieces are dropped, so "/A/B" still yields two, but "A/" yields one.
        if (end > start) pieces.push_back(label.substr(start, end - start));
        start = end + 1;
    }
    if (pieces.size() != 2) return;
    Category = pieces[0];
    Label = pieces[1];
}
