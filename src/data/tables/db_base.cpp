/*
 * Turns the stored rows of a table into a built table, and carries them through the authoring
 * steps. Initialize joins the table's own rows with those of matching sources and leaves it to
 * InitializeInternal to fill m_Rows. In authoring, EditorImportData replaces m_RawData,
 * PostProcess completes its rows from their sheet cells, and Validate reports what is wrong with
 * them. These steps work on m_RawData, while the server export and the look-up by ID read m_Rows
 * and so need Initialize first.
 */
#include "data/tables/db_base.h"

#include "core/logging/debug_util.h"
#include "data/authoring/data_validation_util.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/sheet.h"
#include "data/authoring/validate_attributes.h"
#include "data/tables/data_source.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

using engine::Json;
using engine::Type;

QUOR_REGISTER(DBSO) {
    type.Abstract();
}

// m_Rows is not registered, since Initialize rebuilds it from these rows and the sources.
QUOR_REGISTER(DBBase) {
    QUOR_FIELDS(m_RawData);
}

namespace {

// Works in place and at every depth, so {"m_Cost": {"m_Gold": 5}} becomes {"Cost": {"Gold": 5}}.
// Keys without the prefix stay as they are.
void DropFieldPrefixes(Json& json) {
    if (json.IsArray()) {
        for (Json& item : json.Items()) DropFieldPrefixes(item);
    } else if (json.IsObject()) {
        for (auto& [key, value] : json.Members()) {
            if (key.starts_with("m_")) key.erase(0, 2);
            DropFieldPrefixes(value);
        }
    }
}

Json ToServerJson(const IDataDictItem& row) {
    Json json = engine::ToJson(row, {.Tags = engine::TypeTags::None, .EnumsByName = true});
    DropFieldPrefixes(json);
    // Type tags are switched off above, so a generic row would lose its class; it is added here
    // under a key of its own.
    if (Is<IDataGeneric>(&row)) json.Set("$type", row.TypeName());
    return json;
}

// Fields come first, then methods, then the hook, so the hook sees the row with its imported
// values. A row whose ID has no cells in the sheet gets none of the three.
void PostProcessRow(IDataDictItem& row, Sheet& sheet) {
    const Sheet::Row* cells = FindValue(sheet.Rows, row.ID());
    if (!cells) return;
    const ReflectionCache& cache = sheet.GetReflectionCache(row.GetType());
    for (const ImportField& field : cache.ImportFields) {
        if (field.ImportAt) field.ImportAt->ImportField(row, sheet, *cells, field);
    }
    for (const ImportMethod& method : cache.ImportMethods) {
        if (method.ImportAt) method.ImportAt->ImportMethod(row, sheet, *cells, method);
    }
    if (const auto hook = Cast<IDataPostImport>(&row)) hook->OnDataPostImport();
}

void ValidateRow(IDataDictItem& row, Sheet& sheet) {
    for (const ValidateField& field : sheet.GetValidation(row.GetType()))
        field.ValidateAt->ValidateData(row, sheet, field);
    const auto check = Cast<IDataValidate>(&row);
    const std::string error = check ? check->OnDataValidate() : "";
    if (!error.empty()) DataValidationUtil::Raise(sheet.SheetName, row.ID(), error);
}

} // namespace

// A source feeds this table when both name the same structure type, so one source can feed several
// tables. The pieces are passed as a span over a local vector, which an override of
// InitializeInternal must not keep after it returns.
void DBBase::Initialize(const DataSourceList& sources) {
    std::vector<Ref<RawTableData>> pieces;
    if (m_RawData) {
        pieces.push_back(m_RawData);
    } else {
        Core::DebugUtil::DevException(Concat(
            TypeName(), ".Initialize() Object ", Name(), " serialized null RawData ",
            engine::TypeTable::Of(DataStructType()).FullName(),
            ". The table asset may be corrupted: check for a class that was deleted, renamed or not registered."));
    }
    for (const Ref<DataSourceBase>& source : sources) {
        if (source->RawData() && source->DataStructType() == DataStructType()) pieces.push_back(source->RawData());
    }

    // Null and duplicate rows are counted too, so this is a capacity and not the final number of
    // rows: 3 own rows, one of them null, and 2 generated ones give 5.
    int dataCount = 0;
    for (const Ref<RawTableData>& piece : pieces) dataCount += piece->Count();
    m_Rows.clear();
    m_Rows.reserve(static_cast<size_t>(dataCount));
    InitializeInternal(pieces, dataCount);
    OnInitialize();
}

void DBBase::LogNullRow(std::string_view tableKind, size_t index) const {
    Core::DebugUtil::Error(
        Concat(TypeName(), "[", tableKind, "] .Initialize() null at index ", index, " in sheet ", SheetName()));
}

// The result replaces the stored rows even when an error was set. PostProcess checks for null
// before it uses them.
void DBBase::EditorImportData(Sheet& sheet, std::string& error) {
    if (const auto hook = Cast<IDataPreImport>(this)) hook->OnDataPreImport();
    m_RawData = ImportRawData(sheet, error);
}

void DBBase::PostProcess(Sheet& sheet) {
    if (!m_RawData) {
        Core::DebugUtil::DevException(Concat("RawData in ", sheet.SheetName, " is currently null"));
        return;
    }
    for (const Ref<IDataDictItem>& row : m_RawData->Rows()) {
        if (row) PostProcessRow(*row, sheet);
    }
    PostProcessInternal(*m_RawData);
    OnPostProcess(*m_RawData);
}

// Needs stored rows, as m_RawData is used unchecked. For rows of classes A, A and B, the
// attributes of A and B are each checked once, while all three rows have their data checked.
void DBBase::Validate(Sheet& sheet) {
    TypeList used;
    for (const Ref<IDataDictItem>& row : m_RawData->Rows()) {
        if (!row) continue;
        const Type& type = row->GetType();
        if (!ContainsItem(used, &type)) {
            used.push_back(&type);
            for (const ValidateField& field : sheet.GetValidation(type))
                field.ValidateAt->ValidateAttribute(sheet, field);
        }
        // An exception becomes a report against this row, so the rows after it are still
        // validated.
        try {
            ValidateRow(*row, sheet);
        } catch (const std::exception& error) {
            DataValidationUtil::Raise(sheet.SheetName, row->ID(), error.what());
        }
    }
    if (DataType().IsA<IDataGeneric>()) ValidateEveryKindIsUsed(sheet, used);
}

// A class counts as used only when a row is of exactly that class; a row of its subclass does not
// count. If the base type is an interface, IsDerivedFrom is false throughout and nothing is
// reported.
void DBBase::ValidateEveryKindIsUsed(const Sheet& sheet, const TypeList& used) const {
    for (const Type* type : engine::TypeTable::All()) {
        if (!IsDerivedFrom(*type, _EditorGenericDataBaseType()) || ContainsItem(used, type)) continue;
        DataValidationUtil::Raise(
            sheet.SheetName,
            Concat("Data Type ", type->Name(),
                   " was not found in data. Ensure all possible data types are used, include dummy data if required."));
    }
}

bool DBBase::IsDerivedFrom(const Type& type, const Type& baseType) {
    return !type.IsAbstract() && !baseType.IsInterface() && type != baseType && type.IsA(baseType);
}

// Gives an empty array before the table is built. Rows are dereferenced unchecked, so
// InitializeInternal must keep nulls out of m_Rows.
std::string DBBase::SerializeDefaultServerJson() const {
    Json rows = Json::Array();
    for (const Ref<IDataDictItem>& row : m_Rows) rows.Append(ToServerJson(*row));
    return rows.Dump(2);
}

// Searches from the front, so the first of several rows with the same ID is found.
bool DBBase::EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const {
    const auto found = std::ranges::find_if(m_Rows, [key](const Ref<IDataDictItem>& row) { return row->ID() == key; });
    data = found == m_Rows.end() ? nullptr : *found;
    return found != m_Rows.end();
}

// Goes through the virtual EditorTryGetData, so a table that overrides that look-up changes this
// one as well. The local is needed because the two take references to different Ref types.
bool DBBase::EditorTryGetPrimaryKey(std::string_view key, Ref<Object>& data) const {
    Ref<IDataDictItem> row;
    const bool found = EditorTryGetData(key, row);
    data = row;
    return found;
}
