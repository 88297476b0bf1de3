#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace Harnvik {

/// The numbered log lines that wait for the next page. It folds repeats, and when it is full it drops the oldest
/// lines and says so at the top of that page.
class HLogBacklog {
public:
    static constexpr size_t MaxLines = 5000;
    static constexpr size_t MaxBytes = 2 << 20;

    /// False for a repeat of the last line, which is only counted.
    bool Add(engine::LogLevel level, std::string_view text, float time);
    bool IsEmpty() const { return m_Data.empty(); }
    /// The JSON array of all waiting lines.
    std::string TakePage();

private:
    struct Entry {
        std::string Message;
        int32_t Type;
        float Time;
    };

    void AddData(std::string_view text, int32_t type, float time);

    std::deque<Entry> m_Data;
    size_t m_Bytes = 0;
    int64_t m_Dropped = 0;
    int64_t m_Line = 0;
    int32_t m_Page = 1;
    int64_t m_Duplicate = 0;
    std::string m_LastLog;
};

} // namespace Harnvik
