/*
 * Reads a raw cell as a whole number, a float and text at once: "T" and "F" count as 1 and 0, and
 * a cell that is neither a flag nor a number is kept as text with both numbers 0.
 */
#include "data/values/tunable_value.h"

#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(TunableValue) {
    QUOR_FIELDS(m_String, m_Int, m_Float);
}

const TunableValue TunableValue::ZERO(0);
const TunableValue TunableValue::ONE(1);
const TunableValueRT TunableValueRT::ZERO(0);
const TunableValueRT TunableValueRT::ONE(1);

TunableValue::TunableValue(float value) : m_Int(engine::RoundToInt(value)), m_Float(value) {}

TunableValue TunableValue::CreateFromRawString(const std::string& raw) {
    TunableValue value;
    Parse(raw, value.m_Int, value.m_Float, value.m_String);
    return value;
}

void TunableValue::Parse(const std::string& raw, int& i, float& f, std::string& s) {
    // Set before the parse, which leaves these values alone when it fails.
    i = raw == "T" ? 1 : 0;
    f = static_cast<float>(i);
    const bool isText = raw != "T" && raw != "F" && !TryParseNumber(raw, i, f);
    s = isText ? raw : "";
}

bool TunableValue::TryParseNumber(const std::string& raw, int& i, float& f) {
    float number = 0;
    double exact = 0;
    // Each check comes before the first write, so a failure leaves `i` and `f` untouched, as
    // callers rely on.
    if (!engine::TryParse(raw, number) || !std::isfinite(number) || !engine::TryParse(raw, exact)) return false;
    f = number;
    // A float cannot hold every integer: through it, 999999999 would read as 1000000000.
    i = engine::RoundToInt(exact);
    return true;
}
