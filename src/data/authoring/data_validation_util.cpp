/*
 * Keeps every raised error in one shared collector, nested by variant, sheet, row and column, and
 * turns it into line lists and reports. The `Raise` overloads differ only in the text they build;
 * all end in `Add`, which files under the variant set at that moment, so `SetVariant` has to come
 * before the errors meant for it. `FinalizeReport` reads what has piled up since the last `Flush`
 * and sets or clears the lock accordingly.
 */
#include "data/authoring/data_validation_util.h"

#include "data/variants/data_variant.h"
#include "engine/base/containers.h"
#include "engine/base/strings.h"
#include "engine/reflect/type.h"

namespace {

constexpr size_t MaxSummaryLength = 1600;

using ColumnErrors = std::vector<std::string>;
using RowErrors = OrderedMap<std::string, ColumnErrors>;
using SheetErrors = OrderedMap<std::string, RowErrors>;
using VariantErrors = OrderedMap<std::string, SheetErrors>;

// `Count` equals the number of texts in `Errors`: `Add` changes both together, and `Flush`
// replaces the whole struct.
struct Collector {
    OrderedMap<std::string, VariantErrors> Errors;
    std::string Variant = DataVariant::Base().Name();
    int Count = 0;
};

Collector& State() {
    static Collector collector;
    return collector;
}

// Texts come out grouped by row and then column, not by time: errors raised for rows A, B and A
// again are listed as A, A, B.
std::vector<std::string> TextsOf(const SheetErrors& sheet) {
    std::vector<std::string> texts;
    for (const auto& [rowName, row] : sheet) {
        for (const auto& [columnName, column] : row) texts.insert(texts.end(), column.begin(), column.end());
    }
    return texts;
}

// The name is empty for errors raised with a text alone.
std::string ShownName(const std::string& sheetName) {
    return sheetName.empty() ? "Misc" : sheetName;
}

std::string Headline() {
    return Concat("Validation failed with ", State().Count, " errors:\n");
}

} // namespace

// All parameters are texts, so the number of arguments alone picks the overload. Value "5" with
// error "is too high" ends up as "[row,column] = {5} is too high".
void DataValidationUtil::Raise(Text sheetName, Text rowName, Text columnName, Text value, Text error) {
    Raise(sheetName, rowName, columnName, Concat("= {", value, "} ", error));
}

void DataValidationUtil::Raise(Text sheetName, Text rowName, Text columnName, Text error) {
    Add(Concat("[", rowName, ",", columnName, "] ", error), sheetName, rowName, columnName);
}

void DataValidationUtil::Raise(Text sheetName, Text rowName, Text error) {
    Add(Concat("[", rowName, "] ", error), sheetName, rowName, "");
}

void DataValidationUtil::Raise(Text sheetName, Text error) {
    Add(error, sheetName, "", "");
}

void DataValidationUtil::Raise(Text error) {
    Add(error, "", "", "");
}

// The class name takes the place of a sheet name, so these errors form a group of their own in the
// reports.
void DataValidationUtil::RaiseCode(const engine::Type& type, Text error) {
    Raise(type.Name(), "[Requires Code] " + error);
}

// `operator[]` creates the missing levels. Repeated errors are kept and counted each time.
void DataValidationUtil::Add(Text error, Text sheetName, Text rowName, Text columnName) {
    State().Errors[State().Variant][sheetName][rowName][columnName].push_back(error);
    ++State().Count;
}

// Errors filed earlier stay under their old variant. The result is the new name, not the one it
// replaces.
std::string DataValidationUtil::SetVariant(Text value) {
    return State().Variant = value;
}

void DataValidationUtil::Flush() {
    State() = {};
}

int DataValidationUtil::Count() {
    return State().Count;
}

// Looking for the key is enough, as a sheet gets an entry only together with its first error.
bool DataValidationUtil::HasErrors(Text sheetName) {
    const VariantErrors* variant = FindValue(State().Errors, State().Variant);
    return variant && variant->contains(sheetName);
}

std::vector<std::string> DataValidationUtil::ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& [variantName, variant] : State().Errors) {
        for (const auto& [sheetName, sheet] : variant) {
            for (const std::string& text : TextsOf(sheet))
                lines.push_back(Concat(variantName, "/", ShownName(sheetName), ": ", text));
        }
    }
    return lines;
}

std::string DataValidationUtil::BuildSummaryReport() {
    if (!Failed()) return {};
    std::string report = Headline() + "\n";
    for (const auto& [variantName, variant] : State().Errors) {
        for (const auto& [sheetName, sheet] : variant) {
            report += Concat(variantName, "-", ShownName(sheetName), " errors: ", TextsOf(sheet).size(), "\n");
        }
    }
    // The limit applies to the report without its closing mark, so a cut summary is slightly
    // longer than `MaxSummaryLength`.
    if (engine::Utf8Length(report) <= MaxSummaryLength) return report;
    return engine::Utf8Substring(report, 0, MaxSummaryLength) + "<truncated...>";
}

std::string DataValidationUtil::BuildFullReport() {
    if (!Failed()) return {};
    std::string report = Headline();
    for (const auto& [variantName, variant] : State().Errors) {
        report += variantName + "\n";
        for (const auto& [sheetName, sheet] : variant) {
            report += "   " + ShownName(sheetName) + "\n";
            for (const std::string& text : TextsOf(sheet)) report += "      " + text + "\n";
            report += "\n";
        }
    }
    return report;
}

void DataValidationUtil::FinalizeReport() {
    if (Failed()) {
        SetLock(BuildSummaryReport(), BuildFullReport());
    } else {
        // A run without errors must clear the lock itself, or one set by an earlier run would
        // remain.
        ClearLock();
    }
}
