/*
 * Sorts a text into flag, number or string, so "T" gives 1 and leaves the string empty.
 */
#include "ui/animation/rizev_context.h"

#include "engine/base/strings.h"

RizevValueContext::RizevValueContext(std::string_view value) {
    if (value == "T" || value == "F") {
        m_Int = value == "T";
    } else if (engine::TryParse(value, m_Float)) {
        m_Int = engine::RoundToInt(m_Float);
    } else {
        m_String = value;
    }
}
