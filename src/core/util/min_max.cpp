/*
 * Lets content write a range in short form, and draws random values from a range or prints it.
 */
#include "core/util/min_max.h"

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"

using engine::Json;

QUOR_REGISTER(MinMax) {
    QUOR_FIELDS(m_Min, m_Max);
    type.Shorthand([](const Json& json) {
        // The number 5 becomes an object with both m_Min and m_Max at 5.
        if (json.IsNumber()) return Json::Object({{"m_Min", json}, {"m_Max", json}});
        // Any other shape passes through unchanged, the full object form included.
        if (!json.IsArray() || json.Size() != 2) return json;
        return Json::Object({{"m_Min", json.Items()[0]}, {"m_Max", json.Items()[1]}});
    });
}

float MinMax::RandomValue(MinMax range) {
    return engine::Random::Range(range.m_Min, range.m_Max);
}

int MinMax::RandomValueAsInt(MinMax range) {
    // A range of 1.9 to 4.2 is cut to 1 and 4, so it yields 1, 2 or 3.
    return engine::Random::Range(engine::ToInt(range.m_Min), engine::ToInt(range.m_Max));
}

std::string MinMax::ToString() const {
    const auto plain = [](float value) { return engine::ToString(value, "0.#######"); };
    return m_Min >= m_Max ? plain(m_Min) : Format("{0} - {1}", plain(m_Min), plain(m_Max));
}
