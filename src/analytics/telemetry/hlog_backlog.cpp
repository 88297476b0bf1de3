/*
 * Turns log lines into pages of numbered JSON entries. Add folds repeats and passes the rest to
 * AddData, which numbers, stores and trims them; TakePage empties the store and moves on to the
 * next page. Line numbers and the repeat count run on from page to page.
 */
#include "analytics/telemetry/hlog_backlog.h"

#include "engine/base/format.h"
#include "engine/base/json.h"

namespace Harnvik {
namespace {

using engine::Json;
using engine::LogLevel;

/// The service's code for a level, and what goes in front of the text.
std::pair<int32_t, std::string_view> Describe(LogLevel level) {
    switch (level) {
        case LogLevel::Info: break;
        case LogLevel::Warning: return {-4, ""};
        case LogLevel::Assert: return {-1, "[ERROR] "};
        case LogLevel::Error: return {-2, "[ERROR] "};
        case LogLevel::Exception: return {-3, "[EXCEPTION] "};
    }
    return {0, ""};
}

/// "msg2" is the place of a stack trace, which the engine's log does not have.
Json ToJson(std::string message, int32_t type, float time) {
    return Json::Object({{"msg", std::move(message)}, {"msgType", type}, {"msg2", ""}, {"time", time}});
}

} // namespace

bool HLogBacklog::Add(LogLevel level, std::string_view text, float time) {
    if (text == m_LastLog) {
        ++m_Duplicate;
        return false;
    }
    // A text logged four times in a row is stored once; the next different text first writes
    // "[DUPLICATE] x3" and the old text, under the new line's time.
    if (m_Duplicate > 0) AddData(Concat("[DUPLICATE] x", std::exchange(m_Duplicate, 0), " ", m_LastLog), 0, time);
    m_LastLog = text;
    const auto [type, prefix] = Describe(level);
    AddData(Concat(prefix, text), type, time);
    return true;
}

void HLogBacklog::AddData(std::string_view text, int32_t type, float time) {
    m_Data.push_back({Concat(m_Page, "-", ++m_Line, " ", text), type, time});
    m_Bytes += m_Data.back().Message.size();
    // The newest line stays even when it alone exceeds MaxBytes, so TakePage finds a front entry
    // whenever something was dropped.
    while (m_Data.size() > MaxLines || (m_Bytes > MaxBytes && m_Data.size() > 1)) {
        m_Bytes -= m_Data.front().Message.size();
        m_Data.pop_front();
        ++m_Dropped;
    }
}

std::string HLogBacklog::TakePage() {
    Json page = Json::Array();
    if (m_Dropped > 0) {
        // With 5003 lines added and the last 5000 kept, this is 3, the number just before the
        // first kept line.
        const int64_t lastDroppedLine = m_Line - std::ssize(m_Data);
        page.Append(ToJson(Concat(m_Page, "-", lastDroppedLine, " [DROPPED] ", m_Dropped, " lines"),
                           Describe(LogLevel::Warning).first, m_Data.front().Time));
    }
    for (Entry& entry : m_Data) page.Append(ToJson(std::move(entry.Message), entry.Type, entry.Time));
    m_Data.clear();
    m_Bytes = 0;
    m_Dropped = 0;
    ++m_Page;
    return page.Dump();
}

} // namespace Harnvik
