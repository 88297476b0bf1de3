/*
 * Turns the rows of a sheet into data objects through reflection. Both importers call
 * `ProcessRows`, which uses `ProcessRow` to create an object, pass cells to its import methods and
 * then copy cells into its fields; `TryParseValue` makes typed values of the text. Cells that
 * can't be used are reported through `DataValidationUtil::Raise`, while a generic row without a
 * usable class ends the import through `error`. The list importer hands the rows on as they are,
 * and the collection importer first groups them by collection ID.
 */
#include "data/authoring/data_importer.h"

#include "data/authoring/data_validation_util.h"
#include "data/authoring/import_attributes.h"
#include "data/tables/collection_table.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"

using engine::BoxedValue;
using engine::Type;
using engine::TypeKind;
using engine::Value;

namespace {

// `m_Health` with the prefix `m_` gives `Health`. Without the prefix `rest` is emptied, so a
// caller's old value doesn't survive a failure.
bool TryRemovePrefix(std::string_view name, std::string_view prefix, std::string& rest) {
    const bool found = name.starts_with(prefix);
    rest = found ? name.substr(prefix.size()) : "";
    return found;
}

// Refuses infinity and NaN even if the parser accepts them.
template <class Number>
bool TryParseFinite(const std::string& text, Number& number) {
    return engine::TryParse(text, number) && std::isfinite(number);
}

/// A fraction is rounded down.
bool TryParseInteger(const std::string& text, int32_t& integer) {
    double number = 0;
    if (!TryParseFinite(text, number)) return false;
    // Rounding comes before the range test, so 2147483647.5 still fits, and -3.2 becomes -4. The
    // test has to precede the cast, because converting a double outside the range of `int32_t` is
    // undefined.
    number = std::floor(number);
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return false;
    integer = static_cast<int32_t>(number);
    return true;
}

// The return value says whether the text was a flag at all, and `flag` holds its value: "F" gives
// true with `flag` false, while "yes" or "1" gives false. Case doesn't matter.
bool TryParseFlag(const std::string& text, bool& flag) {
    const std::string word = engine::ToLower(text);
    flag = word == "t" || word == "true";
    return flag || word == "f" || word == "false";
}

// The name must match exactly, including case.
bool TryParseEnumerator(const std::string& text, const Value& value) {
    const std::vector<engine::Enumerator>& enumerators = value.GetType().Enumerators();
    const auto found = std::ranges::find(enumerators, text, &engine::Enumerator::Name);
    return found != enumerators.end() && value.TrySetInteger(found->Number);
}

// The branches must match the types in `IsSupported`. Whatever reaches the end is treated as a
// string, so a type added there also needs a branch here.
bool TryConvert(const std::string& text, const Value& value) {
    if (auto* integer = value.TryAs<int32_t>()) return TryParseInteger(text, *integer);
    if (auto* number = value.TryAs<float>()) return TryParseFinite(text, *number);
    if (auto* number = value.TryAs<double>()) return TryParseFinite(text, *number);
    if (auto* flag = value.TryAs<bool>()) return TryParseFlag(text, *flag);
    if (value.GetType().Kind() == TypeKind::Enum) return TryParseEnumerator(text, value);
    value.As<std::string>() = text;
    return true;
}

/// An instance to ask for the classes of generic rows.
Ref<IDataGeneric> CreateSample(const Type& rowType) {
    // The row type itself may be abstract. Then the first creatable class derived from it serves,
    // so `TypeNameToClassName` should not depend on which class of the family is asked.
    if (DataImportUtil::CanInstantiateType(rowType)) return Cast<IDataGeneric>(rowType.Create());
    for (const Type* type : engine::TypeTable::All()) {
        if (type->IsA(rowType) && DataImportUtil::CanInstantiateType(*type)) return Cast<IDataGeneric>(type->Create());
    }
    return nullptr;
}

/// Gives the error that ended the import, if any.
std::string ProcessGenericRows(const Type& rowType, Sheet& sheet, RowList& list) {
    // The sample just translates type names and doesn't join the list. On an error the rows made
    // so far stay in `list`, so callers have to look at the error before they rely on it.
    const Ref<IDataGeneric> sample = CreateSample(rowType);
    if (!sample) return Concat("No class of data type ", rowType.Name(), " can be instantiated");
    for (const auto& [id, row] : sheet.Rows) {
        const std::string* typeName = FindValue(row, "Type");
        if (!typeName) return "Must have a column named 'Type'";
        const Type* type = sample->TypeNameToClassName(*typeName, sheet.SheetName);
        // An unknown name and a class that can't be created end in the same message.
        if (!type || !DataImportUtil::CanInstantiateType(*type)) {
            return Format("Row {0} has Type '{1}', but no class of that name exists", id, *typeName);
        }
        if (!type->IsA(rowType)) {
            return Format("Row {0} has Type '{1}', but its class {2} is not the {3} that the table requires", id,
                          *typeName, type->Name(), rowType.Name());
        }
        list.push_back(Cast<IDataDictItem>(DataImportUtil::ProcessRow(sheet, row, *type)));
    }
    return {};
}

} // namespace

bool DataImporterUtil::TryFieldNameToColumnName(std::string_view fieldName, std::string& columnName) {
    return TryRemovePrefix(fieldName, "m_", columnName);
}

bool DataImporterUtil::TryMethodNameToColumnName(std::string_view methodName, std::string& columnName) {
    return TryRemovePrefix(methodName, "Import", columnName);
}

bool DataImporterUtil::IsSupported(const Type& valueType) {
    return valueType.Kind() == TypeKind::Enum || valueType == TypeOf<int32_t>() || valueType == TypeOf<float>() ||
           valueType == TypeOf<double>() || valueType == TypeOf<bool>() || valueType == TypeOf<std::string>();
}

// Gives true only when `value` holds the converted cell. An empty cell gives false without a
// report, other failures are reported first; callers can't tell the two apart from the result.
bool DataImporterUtil::TryParseValue(const std::string& sheetName, const std::string& rowName,
                                     const std::string& columnName, const std::string& rawValue, const Type& valueType,
                                     BoxedValue& value) {
    const auto refuse = [&](const std::string& error) {
        DataValidationUtil::Raise(sheetName, rowName, columnName, rawValue, error);
        return false;
    };
    // Tested before the type, so an empty cell in a column of an unsupported type raises nothing.
    if (rawValue.empty()) return false;
    if (rawValue.starts_with(' ') || rawValue.ends_with(' ')) return refuse("String starts or ends with a space");
    if (!IsSupported(valueType)) {
        return refuse(valueType.FullName() +
                      " is not a supported data value type (maybe you are missing the ForeignKey attribute)");
    }
    // The box is created with the target type first, because `TryConvert` chooses its parser by
    // the type it finds inside.
    value = BoxedValue(valueType);
    return TryConvert(rawValue, value) || refuse("Cannot convert value to type " + valueType.FullName());
}

void DataImporterUtil::InvokeMethod(Object& entry, const Sheet& sheet, const Sheet::Row& row,
                                    const ImportMethod& refCache) {
    const std::string* cell = FindValue(row, refCache.ColumnName);
    // Without the column the method isn't called at all, not even with its default argument. That
    // is for a column that exists but whose cell yields no value.
    if (!cell) return;
    BoxedValue value;
    if (TryParseValue(sheet.SheetName, sheet.IDOf(row), refCache.ColumnName, *cell, *refCache.Parameter, value)) {
        refCache.Info->Invoke(Value::Of(entry), std::array<Value, 1>{value});
    } else {
        InvokeWithDefault(entry, refCache);
    }
}

void DataImporterUtil::InvokeWithDefault(Object& entry, const ImportMethod& refCache) {
    // A method without this mark is left uncalled, and the entry keeps what its construction gave
    // it.
    if (const auto* fallback = refCache.Info->FindMark<Data::Import::DefaultArgument>()) {
        refCache.Info->Invoke(Value::Of(entry), std::array<Value, 1>{fallback->Value});
    }
}

// A missing column, an empty cell or a refused one leaves the field at the value it had after
// construction.
void DataImporterUtil::AssignField(Object& entry, const Sheet& sheet, const Sheet::Row& row,
                                   const ImportField& refCache) {
    const std::string* cell = FindValue(row, refCache.ColumnName);
    BoxedValue value;
    if (cell &&
        TryParseValue(sheet.SheetName, sheet.IDOf(row), refCache.ColumnName, *cell, refCache.Info->GetType(), value)) {
        refCache.Info->Of(Value::Of(entry)).Assign(value);
    }
}

void DataImportUtil::ProcessRows(const Type& rowType, Sheet& sheet, RowList& list, std::string& error) {
    // Both outputs are reset first, so a caller may reuse them and an empty `error` means that
    // this run succeeded.
    list.clear();
    list.reserve(sheet.Rows.size());
    error.clear();
    if (rowType.IsA<IDataGeneric>()) {
        error = ProcessGenericRows(rowType, sheet, list);
        return;
    }
    for (const auto& [id, row] : sheet.Rows) list.push_back(Cast<IDataDictItem>(ProcessRow(sheet, row, rowType)));
}

Ref<Object> DataImportUtil::ProcessRow(Sheet& sheet, const Sheet::Row& row, const Type& type) {
    Ref<Object> entry = type.Create();
    const ReflectionCache& cache = sheet.GetReflectionCache(type);
    // Methods run before fields. An import method therefore can't count on imported field values,
    // and where both write the same field the cell of the field wins.
    for (const ImportMethod& method : cache.ImportMethods) {
        // Members with `ImportAt` set are skipped in both loops and are not filled in here.
        if (method.ImportAt) continue;
        try {
            DataImporterUtil::InvokeMethod(*entry, sheet, row, method);
        } catch (const std::exception& error) {
            // `at` finds the column here, since `InvokeMethod` returns early when it is missing
            // and so has nothing to throw. The failure is reported against the cell that caused
            // it.
            DataValidationUtil::Raise(sheet.SheetName, sheet.IDOf(row), method.ColumnName, row.at(method.ColumnName),
                                      error.what());
        }
    }
    for (const ImportField& field : cache.ImportFields) {
        if (!field.ImportAt) DataImporterUtil::AssignField(*entry, sheet, row, field);
    }
    return entry;
}

bool DataImportUtil::CanInstantiateType(const Type& type) {
    return type.CanCreate();
}

Ref<RawTableData> DataImporterList::ImportRawData(const DBBase& dataBase, Sheet& sheet, std::string& error) {
    RowList rows;
    // If a generic row ends the import, the rows before it are still handed on, together with
    // `error`.
    DataImportUtil::ProcessRows(dataBase.DataType(), sheet, rows, error);
    return New<RawTableData>(std::move(rows));
}

Ref<RawTableData> DataImporterCollection::ImportRawData(const DBCollectionBase& dataBase, Sheet& sheet,
                                                        std::string& error) {
    RowList rows;
    DataImportUtil::ProcessRows(dataBase.DataType(), sheet, rows, error);
    // Unlike the list importer, this drops the rows made before the error, so no collection is
    // built from part of its members.
    if (!error.empty()) return New<RawTableData>();

    OrderedMap<std::string, RowList> groups;
    for (const Ref<IDataDictItem>& row : rows) {
        const auto item = Cast<IDataCollectionItem>(row);
        // A row that is not a collection item has no ID to group by; this ends the import with an
        // exception, not through `error`.
        if (!item) {
            throw engine::InvalidOperationException(
                Concat("DataImporterCollection.ImportRawData() Data.CollectionID of type ", row->TypeName(),
                       " in collection ", dataBase.CreateCollection()->TypeName(), " is null."));
        }
        // Rows of one collection needn't be adjacent: IDs a, b, a put the first and third rows in
        // a, in sheet order, and the second in b.
        groups[item->CollectionID()].push_back(row);
    }
    CollectionList collections;
    // `emplace_back` returns the stored element, so the new collection is filled in place with its
    // ID and members.
    for (const auto& [id, members] : groups) collections.emplace_back(dataBase.CreateCollection())->Assign(id, members);
    return New<RawTableData>(std::move(collections));
}
