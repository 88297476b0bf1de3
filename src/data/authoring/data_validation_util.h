#pragma once

#include <string>
#include <vector>

#include "core/util/lock_editor.h"

namespace engine {
class Type;
}

/// Collects the errors of an import and validation run by variant, sheet, row and column, and writes its reports.
class DataValidationUtil : public Core::LockEditor<DataValidationUtil> {
public:
    using Text = const std::string&;

    static void Raise(Text sheetName, Text rowName, Text columnName, Text value, Text error);
    static void Raise(Text sheetName, Text rowName, Text columnName, Text error);
    static void Raise(Text sheetName, Text rowName, Text error);
    static void Raise(Text sheetName, Text error);
    static void Raise(Text error);
    /// For a problem that lies in the code of a class, not in a sheet.
    static void RaiseCode(const engine::Type& type, Text error);
    static void Add(Text error, Text sheetName, Text rowName, Text columnName);

    /// The variant under which errors are filed from now on.
    static std::string SetVariant(Text value);
    /// Forgets every error and goes back to the base variant.
    static void Flush();
    static int Count();
    static bool Failed() { return Count() > 0; }
    /// Of the current variant.
    static bool HasErrors(Text sheetName);

    /// Each error on a line of its own, "Variant/Sheet: error", in the order of the full report.
    static std::vector<std::string> ErrorLines();
    /// Both are empty when nothing failed.
    static std::string BuildSummaryReport();
    static std::string BuildFullReport();
    /// Locks the project with the reports, or unlocks it when nothing failed.
    static void FinalizeReport();
    static void ShowResultPopup() { ShowErrorReport(); }
    static void Initialize() { ShowResultPopup(); }
};
