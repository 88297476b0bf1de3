/*
 * Converts the cells of marked members. `TryApplyAttribute` finds the cell, parses it to the
 * attribute's value type, passes it to the virtual `Import` and checks the type of the result;
 * `ImportField` and `ImportMethod` then hand that to the row. The string and reference families
 * fix the value type to text and narrow `Import` down to `ImportString` or `ImportReference`. A
 * subclass signals failure only by filling `importError`, which the base reports with sheet, row,
 * column and cell.
 */
#include "data/authoring/import_attributes.h"

#include "data/authoring/data_importer.h"
#include "data/authoring/data_validation_util.h"
#include "data/authoring/project_assets.h"
#include "data/tables/data_source.h"
#include "engine/base/date_time.h"
#include "engine/base/strings.h"
#include "engine/reflect/marks.h"

using engine::BoxedValue;
using engine::Type;
using engine::Value;

namespace Data::Import {
namespace {

// Without project assets this gives null, which the asset and foreign key attributes report just
// like a name that does not exist.
Ref<Object> LoadProjectAsset(const std::string& name, const Type& type) {
    return ProjectAssets::Current() ? ProjectAssets::Current()->Load(name, type) : nullptr;
}

} // namespace

// `typeid(*this)` yields the dynamic type, so messages name the concrete attribute and not this
// base.
const std::string& BaseAttribute::FullName() const {
    return engine::TypeTable::Of(typeid(*this)).FullName();
}

// Returns true only with a value of exactly `columnType`. `importedValue` is emptied first, so no
// failure leaves an old value in it.
bool BaseAttribute::TryApplyAttribute(const Sheet& sheet, const Sheet::Row& rawRow, const std::string& columnName,
                                      const Type& columnType, BoxedValue& importedValue) const {
    importedValue = {};
    const std::string id = sheet.IDOf(rawRow);
    const std::string* cell = FindValue(rawRow, columnName);
    // Returns false so that each failing path can report and leave in one statement. `cell` may
    // still be null here and is then shown as an empty text.
    const auto refuse = [&](const std::string& error) {
        DataValidationUtil::Raise(sheet.SheetName, id, columnName, cell ? *cell : "", Concat(FullName(), " ", error));
        return false;
    };
    if (!cell) return refuse("Cannot find column in sheet");

    BoxedValue rawValue;
    // A failed parse means a blank cell or a bad one, and the bad one has already been reported.
    // So when blanks are allowed there is nothing to add, and the member is simply not imported.
    if (!DataImporterUtil::TryParseValue(sheet.SheetName, id, columnName, *cell, GetValueType(), rawValue)) {
        return m_AllowBlankCells ? false : refuse("Value is null or could not be processed");
    }
    std::string importError;
    const BoxedValue value = Import(columnName, columnType, rawValue, importError);
    // Must come before the type check: a failed `Import` may return an empty value, which would
    // otherwise be reported as a type mismatch and hide the real reason.
    if (!importError.empty()) return refuse(importError);
    // No conversion happens here. `ToLowerAttribute` on an `int` field turns "ABC" into the text
    // "abc", which is refused because its type is not `int`; the message then shows "abc" rather
    // than the cell.
    if (value.GetType() != columnType) {
        const auto* text = value.TryAs<std::string>();
        return refuse(Concat("Imported value ", text ? *text : *cell, " of type ", value.GetType().FullName(),
                             " does not match expected type ", columnType.FullName()));
    }
    importedValue = value;
    return true;
}

// When nothing was imported, the field keeps the value it had.
void BaseAttribute::ImportField(Object& data, const Sheet& sheet, const Sheet::Row& rawRow,
                                const ::ImportField& refCache) const {
    BoxedValue value;
    if (TryApplyAttribute(sheet, rawRow, refCache.ColumnName, refCache.Info->GetType(), value)) {
        refCache.Info->Of(Value::Of(data)).Assign(value);
    }
}

// Unlike a field, a function gets a second chance: after a blank or refused cell it can still be
// called with its default argument. The single-element array fits because `Sheet::BindMethods`
// admits only functions with one parameter.
void BaseAttribute::ImportMethod(Object& data, const Sheet& sheet, const Sheet::Row& rawRow,
                                 const ::ImportMethod& refCache) const {
    BoxedValue value;
    if (TryApplyAttribute(sheet, rawRow, refCache.ColumnName, *refCache.Parameter, value)) {
        refCache.Info->Invoke(Value::Of(data), std::array<Value, 1>{value});
    } else {
        DataImporterUtil::InvokeWithDefault(data, refCache);
    }
}

namespace String {

const Type& StringAttribute::GetValueType() const {
    return TypeOf<std::string>();
}

BoxedValue StringAttribute::Import(const std::string&, const Type&, const Value& rawValue,
                                   std::string& importError) const {
    return BoxedValue::Of(ImportString(rawValue.As<std::string>(), importError));
}

std::string ToLowerAttribute::ImportString(const std::string& rawValue, std::string&) const {
    return engine::ToLower(rawValue);
}

std::string ToUpperAttribute::ImportString(const std::string& rawValue, std::string&) const {
    return engine::ToUpper(rawValue);
}

// Whatever notation `TryParse` accepts, the row gets one uniform format.
std::string DateTimeAttribute::ImportString(const std::string& rawValue, std::string& importError) const {
    DateTime time;
    if (DateTime::TryParse(rawValue, time)) return time.ToString("s");
    importError = "Invalid Date Time format";
    return {};
}

} // namespace String

namespace Reference {

const Type& ReferenceAttribute::GetValueType() const {
    return TypeOf<std::string>();
}

// For a reference member, `ImportReference` gets the type referred to, but the box is made with
// the member's own type, since `TryApplyAttribute` compares against that. Only `importError`
// counts as failure; a null asset without one still goes into the box.
BoxedValue ReferenceAttribute::Import(const std::string&, const Type& columnType, const Value& rawValue,
                                      std::string& importError) const {
    const bool isReference = columnType.Kind() == engine::TypeKind::Reference;
    const Ref<Object> asset =
        ImportReference(isReference ? columnType.Element() : columnType, rawValue.As<std::string>(), importError);
    if (!importError.empty()) return {};
    BoxedValue value(columnType);
    value.SetTarget(asset);
    return value;
}

Ref<Object> AssetAttribute::ImportReference(const Type& assetType, const std::string& name,
                                            std::string& importError) const {
    // The member's type is checked before loading, so a misplaced attribute is reported as such
    // and not as a missing asset. The mark may also come from a base class.
    if (!assetType.FindInheritedMark<engine::ByReference>()) {
        importError = "Cannot be used on a column of type " + assetType.FullName();
        return nullptr;
    }
    Ref<Object> asset = LoadProjectAsset(name, assetType);
    if (!asset) importError = Format("Asset {0} of type {1} does not exist in the project", name, assetType.FullName());
    return asset;
}

Ref<Object> ForeignKeyAttribute::ImportReference(const Type& assetType, const std::string& name,
                                                 std::string& importError) const {
    if (!assetType.IsA<DataSO>()) {
        importError = Concat("Type ", assetType.FullName(), " cannot be assigned to DataSO");
        return nullptr;
    }
    Ref<Object> asset = LoadProjectAsset(name, assetType);
    // The name is left out because the report made by `TryApplyAttribute` already shows the cell.
    if (!asset) importError = "Invalid foreign key of type " + assetType.FullName();
    return asset;
}

// There is no error for an unknown name, as `LoadOrCreate` makes the asset under `m_Path`. Without
// project assets the result is null and no error is set.
Ref<Object> CreateSOAttribute::ImportReference(const Type& assetType, const std::string& name,
                                               std::string& importError) const {
    if (!assetType.IsA<engine::DataAsset>()) {
        importError = Concat("Type ", assetType.FullName(), " is not a data asset class");
        return nullptr;
    }
    return ProjectAssets::Current() ? ProjectAssets::Current()->LoadOrCreate(name, assetType, m_Path) : nullptr;
}

} // namespace Reference
} // namespace Data::Import
