/*
 * Classifies single Unicode characters by asking ICU for their properties.
 */
#include "engine/text/char_class.h"

#include <unicode/uchar.h>

namespace engine::CharClass {

bool IsLetter(char32_t character) {
    return u_isalpha(static_cast<UChar32>(character));
}

bool IsDigit(char32_t character) {
    return u_isdigit(static_cast<UChar32>(character));
}

bool IsNumber(char32_t character) {
    // Covers the categories Nd, Nl and No, so a character such as ½ passes here but not in
    // IsDigit.
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

bool IsWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

} // namespace engine::CharClass
