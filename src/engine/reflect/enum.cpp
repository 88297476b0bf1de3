/*
 * Turns enumeration numbers into names and back, using the enumerators registered in a `Type`.
 * Writing tries an exact match first, then a mix of flags, then the plain number; reading accepts
 * those same three forms.
 */
#include "engine/reflect/enum.h"

#include "engine/base/strings.h"

namespace engine {

namespace {

/// Empty when some bit has no name.
std::string FlagNames(const Type& type, int64_t number) {
    std::vector<Enumerator> largestFirst = type.Enumerators();
    std::ranges::stable_sort(largestFirst, std::greater{}, &Enumerator::Number);
    std::string names;
    // With A = 1, B = 2, AB = 3 and C = 4, the number 7 takes C, then AB, and nothing is left for
    // A or B. Names go in front, so the result ascends: "AB, C".
    for (const auto& [name, bits] : largestFirst) {
        if (bits == 0 || (number & bits) != bits) continue;
        names = names.empty() ? name : name + ", " + names;
        number &= ~bits;
    }
    return number == 0 ? names : "";
}

bool TryParseOne(const Type& type, std::string_view text, bool ignoreCase, int64_t& number) {
    for (const Enumerator& enumerator : type.Enumerators()) {
        if (ignoreCase ? EqualsIgnoreCase(enumerator.Name, text) : enumerator.Name == text) {
            number = enumerator.Number;
            return true;
        }
    }
    return TryParse(text, number);
}

} // namespace

std::string EnumName(const Type& type, int64_t number) {
    for (const Enumerator& enumerator : type.Enumerators()) {
        if (enumerator.Number == number) return enumerator.Name;
    }
    const std::string flags = type.IsFlags() ? FlagNames(type, number) : "";
    return flags.empty() ? std::to_string(number) : flags;
}

std::string EnumName(const std::type_info& type, int64_t value) {
    return EnumName(TypeTable::Of(type), value);
}

bool TryParseEnum(const Type& type, std::string_view text, bool ignoreCase, int64_t& number) {
    int64_t all = 0;
    for (const std::string& piece : SplitAny(text, type.IsFlags() ? ",|" : "")) {
        int64_t one = 0;
        if (!TryParseOne(type, Trim(piece), ignoreCase, one)) return false;
        all |= one;
    }
    // Assigned after the last piece, so a failed parse leaves the caller's number alone.
    number = all;
    return true;
}

} // namespace engine
