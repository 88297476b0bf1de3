/*
 * Builds the typed attributes of an event, capping texts by their UTF-16 length and turning dates
 * into text.
 */
#include "analytics/model/analytic_property.h"

#include "analytics/model/analytics_util.h"
#include "core/time/chrono.h"

namespace Analytics::Core {

std::string_view CutToLength(std::string_view text, size_t length) {
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so a text with few enough bytes fits
    // without being decoded.
    if (text.size() <= length) return text;
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        // A character above 0xFFFF counts as two units. With a length of 3, two letters and such a
        // character make 4, so the cut falls before it and two letters remain. The result is a
        // view into the caller's text.
        units += engine::NextCodePoint(text, offset) > 0xFFFF ? 2 : 1;
        if (units > length) return text.substr(0, start);
    }
    return text;
}

Ref<StringCapPolicy> StringCapPolicy::LimitLength() {
    return New<Core::LimitLength>();
}

Ref<StringCapPolicy> StringCapPolicy::Replace() {
    return New<ReplaceString>();
}

std::string LimitLength::Cap(std::string_view text) const {
    return std::string(CutToLength(text, MAX_CHAR_COUNT));
}

std::string ReplaceString::Cap(std::string_view text) const {
    return std::string(IsLongerThan(text, MAX_CHAR_COUNT) ? DATA_LENGTH_EXCEEDED : text);
}

String::String(std::string_view name, std::string_view value, const Ref<StringCapPolicy>& policy)
    : AnalyticProperty("s__", name, policy ? policy->Cap(value) : ReplaceString().Cap(value)) {}

Date::Date(std::string_view name, DateTime dateTime, bool isUTC)
    : AnalyticProperty("d__", name,
                       isUTC ? AnalyticsUtil::TimeToStringUTC(dateTime) : AnalyticsUtil::TimeToStringLocal(dateTime)) {}

Date::Date(std::string_view name, int64_t timestamp, bool isUTC)
    : Date(name, Chrono::TimestampToDateTime(static_cast<double>(timestamp)), isUTC) {}

} // namespace Analytics::Core
