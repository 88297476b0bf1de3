#pragma once

#include "data/authoring/sheet.h"
#include "data/tables/raw_data.h"
#include "engine/reflect/value.h"

class DBBase;
class DBCollectionBase;

/// Converts cells and hands them to a row's members: column "X" goes to the field `m_X` and the function `ImportX`.
namespace DataImporterUtil {

bool TryFieldNameToColumnName(std::string_view fieldName, std::string& columnName);
bool TryMethodNameToColumnName(std::string_view methodName, std::string& columnName);

/// Whether a cell can become that type: `int`, `float`, `double`, `bool`, `std::string` or an enumeration.
bool IsSupported(const engine::Type& valueType);
/// False for a blank cell, and for a bad one, which is reported.
bool TryParseValue(const std::string& sheetName, const std::string& rowName, const std::string& columnName,
                   const std::string& rawValue, const engine::Type& valueType, engine::BoxedValue& value);

void InvokeMethod(Object& entry, const Sheet& sheet, const Sheet::Row& row, const ImportMethod& refCache);
/// Calls the function with its default argument, if it has one.
void InvokeWithDefault(Object& entry, const ImportMethod& refCache);
void AssignField(Object& entry, const Sheet& sheet, const Sheet::Row& row, const ImportField& refCache);

} // namespace DataImporterUtil

/// Builds row objects from a sheet.
namespace DataImportUtil {

/// Stops at the first error; the rows built until then stay in `list`.
void ProcessRows(const engine::Type& rowType, Sheet& sheet, RowList& list, std::string& error);
/// Members with an import attribute are left for the table's `PostProcess`.
Ref<Object> ProcessRow(Sheet& sheet, const Sheet::Row& row, const engine::Type& type);
bool CanInstantiateType(const engine::Type& type);

} // namespace DataImportUtil

namespace DataImporterList {
Ref<RawTableData> ImportRawData(const DBBase& dataBase, Sheet& sheet, std::string& error);
}

namespace DataImporterCollection {
/// Groups are in the order of their first rows. After an error there are none.
Ref<RawTableData> ImportRawData(const DBCollectionBase& dataBase, Sheet& sheet, std::string& error);
} // namespace DataImporterCollection
