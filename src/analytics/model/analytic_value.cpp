/*
 * Converts attribute values to and from JSON and to text for logs. Each conversion picks its
 * branch by the kind that the value holds.
 */
#include "analytics/model/analytic_value.h"

#include "engine/base/format.h"
#include "engine/base/strings.h"

using engine::Json;

AnalyticValue AnalyticValue::FromJson(const Json& json) {
    if (json.IsNull()) return {};
    if (json.IsBool()) return json.AsBool();
    // Integers must be tested before numbers in general, or they would come back as doubles.
    if (json.IsInteger()) return json.AsInt64();
    if (json.IsNumber()) return json.AsDouble();
    // Arrays and objects have no kind of their own and are kept as their JSON text.
    return json.IsString() ? json.AsString() : json.Dump();
}

Json AnalyticValue::ToJson() const {
    return std::visit(
        [this]<class T>(const T& value) -> Json {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, char16_t>) {
                // A character is sent as a text of one character, not as its numeric code.
                return this->ToString();
            } else if constexpr (std::is_same_v<T, Enumerator>) {
                // The enumeration's type is lost in JSON, so FromJson gives back a plain integer.
                return value.Number;
            } else {
                return value;
            }
        },
        m_Value);
}

std::string AnalyticValue::ToString() const {
    return std::visit(
        []<class T>(const T& value) -> std::string {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, char16_t>) {
                return engine::EncodeUtf8(std::u32string(1, value));
            } else if constexpr (std::is_same_v<T, Enumerator>) {
                return engine::EnumName(*value.Type, value.Number);
            } else {
                return engine::ToString(value);
            }
        },
        m_Value);
}

Json AttributesToJson(const AnalyticAttributes& attributes) {
    std::vector<Json::Member> members;
    members.reserve(attributes.size());
    // Members follow the order of the map, and an absent value is written as null, not left out.
    for (const auto& [key, value] : attributes) members.emplace_back(key, value.ToJson());
    return Json::Object(std::move(members));
}
