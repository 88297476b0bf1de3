/*
 * Collects errors and warnings as lines of text; an error is a duplicate when file and message
 * match, while warnings are kept even when repeated.
 */
#include "apps/content/pack/diagnostics.h"

#include <fmt/format.h>

namespace packer {

void Diagnostics::Error(std::string_view file, std::string_view message, std::string_view note) {
    std::string line = fmt::format("{}: {}", file, message);
    if (m_Seen.insert(line).second) m_Errors.push_back(line.append(note));
}

void Diagnostics::Warning(std::string_view file, std::string_view message) {
    m_Warnings.push_back(fmt::format("{}: {}", file, message));
}

} // namespace packer
