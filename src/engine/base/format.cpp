/*
 * Prints values by appending to a string that is passed along. `FormatList` cuts a format into
 * literal text and holes, and `AppendHole` has the chosen `FormatArg` append itself, then pads
 * what was added. A finite real, or an integer whose form needs its digits laid out, first becomes
 * a `Decimal`, which is shifted and rounded as text. `StandardForm::Read` then decides between the
 * one-letter forms and a `Picture`, and both draw their digits from that `Decimal`.
 */
#include "engine/base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/strings.h"

namespace engine {
namespace {

constexpr int MaxWidth = 9999;

[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw FormatException(Concat("The format is not valid: \"", format, "\""));
}

/// A finite number as 0.Digits times ten to the power of Point. Rounding these digits, not the binary value, makes
/// halves go away from zero the way a reader expects: 2.675 shows as 2.68.
struct Decimal {
    /// No zeros at either end; empty for zero.
    std::string Digits;
    // Where the decimal point falls, counted from the first digit: 2.675 is "2675" with 1, and
    // 0.05 is "5" with -1.
    int Point = 0;
    bool Negative = false;

    template <class T>
    static Decimal From(T value) {
        char buffer[40];
        char* end = nullptr;
        if constexpr (std::is_floating_point_v<T>) {
            end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr;
        } else {
            end = std::to_chars(buffer, std::end(buffer), value).ptr;
        }
        Decimal number;
        number.Negative = buffer[0] == '-';
        // An integer has no exponent, so its point lies behind its last digit. Scientific text has
        // one digit before the point, hence the 1 added: 2.5e+01 becomes "25" with a `Point` of 2.
        char* exponent = std::find(buffer, end, 'e');
        // The minus sign and the point both sort below '0', so this keeps just the digits.
        std::copy_if(buffer, exponent, std::back_inserter(number.Digits), [](char c) { return c >= '0'; });
        number.Point = exponent == end ? number.Count() : Parse<int>({exponent + 1, end}) + 1;
        number.Tidy();
        return number;
    }

    int Count() const { return static_cast<int>(Digits.size()); }
    // Places beyond either end read as zeros, so callers can pad without checking ranges.
    char At(int index) const { return index >= 0 && index < Count() ? Digits[index] : '0'; }
    int Decimals() const { return std::max(Count() - Point, 0); }
    std::string_view Sign() const { return Negative ? "-" : ""; }

    void Tidy() {
        Digits.erase(Digits.find_last_not_of('0') + 1);
        // Zero resets the sign and the point too, so -0.001 rounded to two decimals prints "0.00"
        // without a minus.
        if (Digits.empty()) *this = {};
    }

    void Shift(int places) {
        if (!Digits.empty()) Point += places;
    }

    // Keeps the first `count` digits, and `count` may be zero or negative for a number smaller
    // than the last place kept. To round 0.006 to two decimals, `count` is 0 and the first digit,
    // 6, rounds up: the digits become "1" and `Point` goes from -2 to -1, which is 0.01.
    void RoundToDigits(int count) {
        if (count >= Count()) return;
        const bool up = At(count) >= '5';
        Digits.resize(std::max(count, 0));
        if (up) {
            // Nines that carry are dropped, since missing digits read as zeros. If nothing is
            // left, the carry makes a new leading digit: 9.996 to three digits becomes "1" with
            // `Point` 2, which is 10.
            Digits.erase(Digits.find_last_not_of('9') + 1);
            if (Digits.empty()) {
                Digits = "0";
                ++Point;
            }
            ++Digits.back();
        }
        Tidy();
    }
};

/// Appends the whole digits worth 10^(from - 1) down to 10^to.
void AppendWhole(std::string& text, const Decimal& number, int from, int to, std::string_view groupSeparator) {
    for (int place = from; place > to; --place) {
        text += number.At(number.Point - place);
        // A separator follows places 4, 7 and so on, giving 1,234,567, and none follows the units.
        if (place > 1 && place % 3 == 1) text += groupSeparator;
    }
}

void AppendFraction(std::string& text, const Decimal& number, int decimals, const NumberStyle& style) {
    if (decimals > 0) text += style.DecimalSeparator;
    for (int i = 0; i < decimals; ++i) text += number.At(number.Point + i);
}

void AppendFixed(std::string& text, Decimal number, int decimals, bool grouped, const NumberStyle& style) {
    number.RoundToDigits(number.Point + decimals);
    text += number.Sign();
    // At least one whole place is printed, so 0.5 gets its leading zero.
    AppendWhole(text, number, std::max(number.Point, 1), 0, grouped ? style.GroupSeparator : "");
    AppendFraction(text, number, decimals, style);
}

void AppendScientific(std::string& text, Decimal number, int decimals, char letter, int exponentDigits,
                      const NumberStyle& style) {
    // Rounding comes before the exponent is taken, because it can add a digit: 9.96 with one
    // decimal becomes 10, printed as 1.0E+001 when `exponentDigits` is 3.
    number.RoundToDigits(decimals + 1);
    const int exponent = number.Digits.empty() ? 0 : number.Point - 1;
    number.Shift(-exponent);
    AppendFixed(text, number, decimals, false, style);
    // The width includes the sign, hence one more than the digits.
    text += fmt::format("{}{:+0{}}", letter, exponent, exponentDigits + 1);
}

void AppendGeneral(std::string& text, Decimal number, int precision, char exponentLetter, const NumberStyle& style) {
    if (precision > 0) number.RoundToDigits(precision);
    if (number.Point < -3 || number.Point > (precision > 0 ? precision : std::max(number.Count(), 15))) {
        AppendScientific(text, number, number.Count() - 1, exponentLetter, 2, style);
    } else {
        AppendFixed(text, number, number.Decimals(), false, style);
    }
}

/// A form such as "#,0.0#%": digit places among literal text.
class Picture {
public:
    explicit Picture(std::string_view form) {
        for (size_t i = 0; i < form.size(); ++i) {
            if (form[i] == '\\') {
                // A backslash at the very end adds nothing, as `substr` there is empty.
                AddLiteral(form.substr(++i, 1));
            } else if (form[i] == '\'' || form[i] == '"') {
                // A quote that is never closed runs to the end of the form.
                const size_t close = std::min(form.find(form[i], i + 1), form.size());
                AddLiteral(form.substr(i + 1, close - i - 1));
                i = close;
            } else {
                AddSymbol(form[i]);
            }
        }
    }

    void Append(std::string& text, Decimal number, const NumberStyle& style) const {
        // The shift must precede rounding: "0%" turns 0.256 into 25.6 and then 26%.
        number.Shift(m_Shift);
        number.RoundToDigits(number.Point + m_FractionPlaces);
        text += number.Sign();
        const int decimals = std::max(number.Decimals(), m_MinFraction);
        const std::string_view group = m_Grouped ? style.GroupSeparator : "";
        // `wholeLeft` is the highest whole place still to print, and `placesLeft` counts the
        // picture's whole places still to come. The first place therefore prints all digits that
        // the picture has no room for: "00-00" shows 12345 as 123-45.
        int wholeLeft = std::max(number.Point, m_MinWhole);
        int placesLeft = m_WholePlaces;
        int fractionIndex = 0;
        for (const Item& item : m_Items) {
            if (item.Is == Role::Literal) {
                text += item.Character;
            } else if (item.Is == Role::Fraction) {
                if (fractionIndex < decimals) text += number.At(number.Point + fractionIndex++);
            } else {
                if (item.Is == Role::Whole) --placesLeft;
                AppendWhole(text, number, wholeLeft, placesLeft, group);
                wholeLeft = std::min(wholeLeft, placesLeft);
                // The separator goes when no decimals remain, so "0.##" shows 3 as "3".
                if (item.Is == Role::Point && decimals > 0) text += style.DecimalSeparator;
            }
        }
    }

private:
    enum class Role { Literal, Whole, Point, Fraction };
    struct Item {
        Role Is;
        char Character = 0;
    };

    void AddLiteral(std::string_view literal) {
        for (const char c : literal) m_Items.push_back({Role::Literal, c});
    }

    void AddSymbol(char c) {
        if ((c == '0' || c == '#') && m_HasPoint) {
            m_Items.push_back({Role::Fraction});
            ++m_FractionPlaces;
            // The last '0' sets the minimum, so a '#' before it prints too: "0.#0" always has two
            // decimals.
            if (c == '0') m_MinFraction = m_FractionPlaces;
        } else if (c == '0' || c == '#') {
            m_Items.push_back({Role::Whole});
            ++m_WholePlaces;
            // Once a '0' has been seen, each later whole place must print as well: "#0#" shows 5
            // as "05".
            if (c == '0' || m_MinWhole > 0) ++m_MinWhole;
        } else if (c == '.') {
            if (!m_HasPoint) m_Items.push_back({Role::Point});
            m_HasPoint = true;
        } else if (c == ',') {
            // A comma itself is never printed. It turns grouping on if it stands after a whole
            // place and before the point, and is otherwise ignored.
            m_Grouped = m_Grouped || (m_WholePlaces > 0 && !m_HasPoint);
        } else {
            if (c == '%') m_Shift += 2;
            m_Items.push_back({Role::Literal, c});
        }
    }

    std::vector<Item> m_Items;
    int m_WholePlaces = 0;
    int m_MinWhole = 0;
    int m_FractionPlaces = 0;
    int m_MinFraction = 0;
    int m_Shift = 0;
    bool m_HasPoint = false;
    bool m_Grouped = false;
};

/// "positive;negative;zero": a number that has a section of its own gets no minus sign.
void AppendPictured(std::string& text, Decimal number, std::string_view form, const NumberStyle& style) {
    const std::vector<std::string> sections = Split(form, ';');
    // The section is chosen before rounding. "0.0;(0.0)" shows -1.5 as (1.5); with a missing or
    // empty section the first one serves, and a negative number then keeps its minus.
    size_t section = number.Negative ? 1 : number.Digits.empty() ? 2 : 0;
    if (section >= sections.size() || sections[section].empty()) section = 0;
    if (section == 1) number.Negative = false;
    Picture(sections[section]).Append(text, number, style);
}

/// One letter and an optional precision.
struct StandardForm {
    char Letter = 'G';
    bool LowerCase = false;
    std::optional<int> Precision;

    static std::optional<StandardForm> Read(std::string_view form) {
        if (form.empty()) return StandardForm();
        // Clearing this bit makes an ASCII letter upper case; digits and '#' fall outside A to Z
        // and so lead to a picture.
        const char letter = static_cast<char>(form[0] & ~0x20);
        // Three characters leave room for a precision of up to two digits; anything longer is read
        // as a picture.
        if (letter < 'A' || letter > 'Z' || form.size() > 3) return std::nullopt;
        if (form.find_first_not_of("0123456789", 1) != form.npos) return std::nullopt;
        StandardForm standard{letter, letter != form[0]};
        if (form.size() > 1) standard.Precision = Parse<int>(form.substr(1));
        return standard;
    }
};

void AppendNumber(std::string& text, Decimal number, std::string_view form, const NumberStyle& style) {
    const auto standard = StandardForm::Read(form);
    if (!standard) return AppendPictured(text, number, form, style);
    const std::optional<int> precision = standard->Precision;
    const char exponentLetter = standard->LowerCase ? 'e' : 'E';
    switch (standard->Letter) {
        case 'F': return AppendFixed(text, number, precision.value_or(2), false, style);
        case 'N': return AppendFixed(text, number, precision.value_or(2), true, style);
        case 'E': return AppendScientific(text, number, precision.value_or(6), exponentLetter, 3, style);
        case 'G': return AppendGeneral(text, number, precision.value_or(0), exponentLetter, style);
        case 'R': return AppendGeneral(text, number, 0, 'E', style);
        case 'P':
            number.Shift(2);
            AppendFixed(text, number, precision.value_or(2), true, style);
            text += " %";
            return;
        // Any lone letter counts as a standard form, so an unknown one throws instead of printing
        // as literal text. D and X end here for reals.
        default: ThrowBadFormat(form);
    }
}

template <class T>
void AppendInteger(std::string& text, T value, int bytes, std::string_view form, const NumberStyle& style) {
    const auto standard = StandardForm::Read(form);
    if (form.empty()) {
        text += fmt::format_int(value).c_str();
    } else if (standard && standard->Letter == 'X') {
        // The value was widened to 64 bits with its sign, so the mask keeps only the bytes of its
        // own type: a one-byte -1 prints as FF, not as sixteen Fs.
        const uint64_t bits = static_cast<uint64_t>(value) & (~uint64_t{0} >> (64 - 8 * bytes));
        const int width = std::max(standard->Precision.value_or(1), 1);
        text += standard->LowerCase ? fmt::format("{:0{}x}", bits, width) : fmt::format("{:0{}X}", bits, width);
    } else if (standard && standard->Letter == 'D') {
        const Decimal number = Decimal::From(value);
        text += number.Sign();
        // The precision counts digits without the sign: -5 with D3 is -005.
        AppendWhole(text, number, std::max({number.Point, standard->Precision.value_or(1), 1}), 0, "");
    } else {
        AppendNumber(text, Decimal::From(value), form, style);
    }
}

template <class T>
void AppendReal(std::string& text, T value, std::string_view form, const NumberStyle& style) {
    if (std::isfinite(value)) return AppendNumber(text, Decimal::From(value), form, style);
    // NaN is tested first, since it compares false with 0 and would otherwise print as
    // "-Infinity".
    text += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
}

/// Fills one "index[,width][:form]".
void AppendHole(std::string& text, std::string_view hole, std::span<const FormatArg> args, std::string_view format) {
    const size_t colon = hole.find(':');
    const std::string_view head = hole.substr(0, colon);
    // The comma is sought only before the colon, so that the one in "{0:#,0}" is not taken for a
    // width.
    const size_t comma = head.find(',');
    uint32_t index = 0;
    int32_t width = 0;
    if (!TryParse(head.substr(0, comma), index) || index >= args.size()) ThrowBadFormat(format);
    if (comma != head.npos && !TryParse(head.substr(comma + 1), width)) ThrowBadFormat(format);
    if (width < -MaxWidth || width > MaxWidth) ThrowBadFormat(format);

    const size_t start = text.size();
    args[index].AppendTo(text, colon == hole.npos ? "" : hole.substr(colon + 1));
    if (width == 0) return;
    // Only the text this hole added is measured. A positive width pads in front, so "{0,5}" puts
    // three spaces before 42, and a negative one pads behind. Longer text is never cut.
    const int padding = std::abs(width) - static_cast<int>(Utf8Length(std::string_view(text).substr(start)));
    if (padding > 0) text.insert(width > 0 ? start : text.size(), padding, ' ');
}

} // namespace

void FormatArg::AppendTo(std::string& text, std::string_view form, const NumberStyle& style) const {
    switch (m_Kind) {
        case Kind::Text: text += m_Text; break;
        case Kind::Signed: AppendInteger(text, m_Integer, m_Size, form, style); break;
        // The bits were stored as signed; casting back restores values above the signed maximum.
        case Kind::Unsigned: AppendInteger(text, static_cast<uint64_t>(m_Integer), m_Size, form, style); break;
        // Narrowed back to float so that the shortest digits are the float's own: 0.1f prints 0.1,
        // not the longer digits of its double.
        case Kind::Single: AppendReal(text, static_cast<float>(m_Real), form, style); break;
        case Kind::Double: AppendReal(text, m_Real, form, style); break;
        case Kind::Custom: text += m_Print(m_Object, form); break;
        case Kind::Enum:
            if (form.empty() || EqualsIgnoreCase(form, "G")) {
                text += EnumName(*static_cast<const std::type_info*>(m_Object), m_Integer);
            } else {
                AppendInteger(text, m_Integer, m_Size, form, style);
            }
            break;
    }
}

std::string FormatArg::PrintVector(const double* items, int count, bool integral, std::string_view form) {
    if (form.empty() && !integral) form = "F2";
    std::string text = "(";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        AppendReal(text, items[i], form, {});
    }
    return text + ")";
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string text;
    std::string_view rest = format;
    for (size_t brace; (brace = rest.find_first_of("{}")) != rest.npos;) {
        text += rest.substr(0, brace);
        rest.remove_prefix(brace);
        // Doubled braces must be tested before holes, or "{{" would open one.
        if (rest.size() > 1 && rest[1] == rest[0]) {
            text += rest[0];
            rest.remove_prefix(2);
            continue;
        }
        const size_t close = rest.find('}');
        // A close at 0 is a lone '}', and none at all is a '{' left open.
        if (close == 0 || close == rest.npos) ThrowBadFormat(format);
        // A hole ends at the first '}', so its form cannot contain one.
        AppendHole(text, rest.substr(1, close - 1), args, format);
        rest.remove_prefix(close + 1);
    }
    return text.append(rest);
}

std::string ConcatList(std::initializer_list<FormatArg> pieces) {
    std::string text;
    for (const FormatArg& piece : pieces) piece.AppendTo(text);
    return text;
}

std::string ToString(const FormatArg& value, std::string_view form, const NumberStyle& style) {
    std::string text;
    value.AppendTo(text, form, style);
    return text;
}

} // namespace engine
