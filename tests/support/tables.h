#pragma once

#include <map>
#include <string>

// Both helpers run the real import and data sources, and replace the live tables. They throw on an import error, but
// validate nothing, so a sheet needs only the rows and columns that the test is about.
namespace test {

/// CSV texts by sheet name. Blank lines and the indentation of each line are ignored.
using SheetTexts = std::map<std::string, std::string>;

/// Loads every table: those named from their texts, the others empty.
///
///     test::LoadTables({{"KeyData", "ID,NameLoc\nKey_Door,Key_Door_Name"}});
void LoadTables(const SheetTexts& sheets);

/// Loads a variant of the starter content's tables. A sheet in `replacements` takes the place of the starter one.
void LoadStarterTables(const SheetTexts& replacements = {}, const std::string& variant = "Base");

/// Loads like `LoadTables`, then validates the named sheets. Gives each report as "<sheet>: <text>", one a line.
std::string ValidateTables(const SheetTexts& sheets);

} // namespace test
