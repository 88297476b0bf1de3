#pragma once

#include <string>

#include "engine/base/log.h"
#include "engine/reflect/type.h"

namespace Core {

/// What every `LockEditor` shares: the reports of one owner. Only the authoring tool stores any.
class LockEditorBase {
public:
    enum class ReportType { Summary = 0, Full = 1 };

protected:
    static std::string KeyOf(const engine::Type& owner, ReportType reportType);
    static std::string Read(const std::string& key);
    static void Write(const std::string& key, const std::string& text);
    static void Delete(const std::string& key);
};

/// Lets the tool `T` lock the authoring of content until the errors that it reported are mended.
template <class T>
class LockEditor : public LockEditorBase {
public:
    static std::string EditorPreferenceKey(ReportType reportType) { return KeyOf(TypeOf<T>(), reportType); }

    static bool IsLocked() {
        std::string summary, full;
        return TryGetReport(summary, full);
    }

    /// True when neither report is empty.
    static bool TryGetReport(std::string& summary, std::string& full) {
        summary = Read(EditorPreferenceKey(ReportType::Summary));
        full = Read(EditorPreferenceKey(ReportType::Full));
        return !summary.empty() && !full.empty();
    }

    static void SetReport(ReportType reportType, const std::string& text) {
        Write(EditorPreferenceKey(reportType), text);
    }
    static void ClearReport(ReportType reportType) { Delete(EditorPreferenceKey(reportType)); }

    static void SetLock(const std::string& summary, const std::string& full) {
        SetReport(ReportType::Summary, summary);
        SetReport(ReportType::Full, full);
    }

    static void ClearLock() {
        ClearReport(ReportType::Summary);
        ClearReport(ReportType::Full);
    }

    /// Logs the full report of a lock as an error; false when there is no lock.
    static bool ShowErrorReport() {
        std::string summary, full;
        if (!TryGetReport(summary, full)) return false;
        engine::Log::Error(full);
        return true;
    }
};

} // namespace Core
