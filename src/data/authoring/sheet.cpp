/*
 * Edits a table's text rows by a variant's sheet and works out which columns feed which members of
 * a row class. `ApplyVariant` hands each variant row to the add, remove or modify step by its
 * operator. `GetReflectionCache` and `GetValidation` bind a class once and keep the result, so
 * `ColumnNames` must be final before the first call. `IsColumnBound` looks only at the import
 * bindings cached so far, so it is meaningful after the row classes have been bound.
 */
#include "data/authoring/sheet.h"

#include "data/authoring/data_importer.h"
#include "data/authoring/data_validation_util.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "data/variants/data_variant.h"
#include "engine/base/format.h"

using engine::Type;

namespace {

/// In a variant's sheet: the cell stays as it is.
constexpr std::string_view Ditto = "\"";

} // namespace

Sheet::Sheet(std::string sheetName, std::string idColumnName, OrderedSet<std::string> columnNames)
    : SheetName(std::move(sheetName)), IDColumnName(std::move(idColumnName)), ColumnNames(std::move(columnNames)) {}

Sheet Sheet::EMPTY() {
    return {"Empty", "ID", {"ID"}};
}

// Looks the ID up in the row's own cells and not by its key in `Rows`, so it also works for a row
// that is not stored there.
std::string Sheet::IDOf(const Row& row) const {
    const std::string* id = FindValue(row, IDColumnName);
    return id ? *id : "";
}

// Without an operator column no row is touched and there is a single report. Otherwise rows are
// handled one by one, and a refused row does not stop those after it. Operators must match
// exactly: "X" is not "x".
void Sheet::ApplyVariant(const Sheet& variantSheet) {
    const std::string column = VARIANT_OPERATOR_COLUMN_NAME;
    if (!variantSheet.ColumnNames.contains(column)) {
        DataValidationUtil::Raise(variantSheet.SheetName, "All variant sheets must contain Op column name");
        return;
    }
    for (const auto& [id, row] : variantSheet.Rows) {
        const std::string* operation = FindValue(row, column);
        if (!operation) {
            DataValidationUtil::Raise(variantSheet.SheetName, id, column, "Cannot be empty");
        } else if (*operation == VARIANT_OPERATOR_ADD) {
            AddVariantRow(id, row);
        } else if (*operation == VARIANT_OPERATOR_SUBTRACT) {
            RemoveVariantRow(id);
        } else if (*operation == VARIANT_OPERATOR_MODIFY) {
            ModifyVariantRow(id, row);
        } else {
            DataValidationUtil::Raise(variantSheet.SheetName, id, column, *operation, "Invalid value");
        }
    }
}

std::string Sheet::BaseName() const {
    return Concat(DataVariant::Base().Name(), " ", SheetName);
}

// All checks come before the insertion, so a refused row leaves the sheet as it was. Only the
// first missing column is reported.
void Sheet::AddVariantRow(const std::string& id, const Row& row) {
    if (Rows.contains(id)) {
        DataValidationUtil::Raise(
            SheetName, id,
            Concat("Variant operator + cannot be applied, a row with ID ", id, " already exist in ", BaseName()));
        return;
    }
    for (const std::string& column : ColumnNames) {
        if (row.contains(column)) continue;
        DataValidationUtil::Raise(SheetName, id, column,
                                  "Variant operator + cannot be applied, column is missing in variant sheet");
        return;
    }
    // The row is copied whole, including its operator cell and any columns this sheet lacks.
    // Binding goes by `ColumnNames`, so such extra cells are not bound to members.
    Rows.emplace(id, row);
}

void Sheet::RemoveVariantRow(const std::string& id) {
    // `erase` returns the number of rows removed, so zero means that the ID was unknown.
    if (Rows.erase(id) != 0) return;
    DataValidationUtil::Raise(
        SheetName, id,
        Concat("Variant operator - cannot be applied, a row with ID ", id, " does not exist in ", BaseName()));
}

// Overwrites single cells. A base row with Price 5 and Name Axe, modified by Price 7 and a ditto
// mark under Name, ends up with Price 7 and Name Axe. An unknown column is reported, while the
// row's other cells are still applied.
void Sheet::ModifyVariantRow(const std::string& id, const Row& row) {
    Row* target = FindValue(Rows, id);
    if (!target) {
        DataValidationUtil::Raise(
            SheetName, id, Concat("Variant operator x requires a row with matching ID ", id, " in ", BaseName()));
        return;
    }
    for (const auto& [column, cell] : row) {
        // Only the ditto mark keeps the base cell; a blank one overwrites it with an empty text.
        if (column == VARIANT_OPERATOR_COLUMN_NAME || cell == Ditto) continue;
        if (ColumnNames.contains(column)) {
            (*target)[column] = cell;
        } else {
            DataValidationUtil::Raise(
                SheetName, id,
                Concat("Variant operator x is trying modify a column ", column, " that doesn't exist in ", BaseName()));
        }
    }
}

// The returned reference stays valid while other classes are bound, because a `std::map` does not
// move its elements. Binding problems are reported once per class, on the first call.
const ReflectionCache& Sheet::GetReflectionCache(const Type& type) {
    const auto [entry, isNew] = m_ReflectionCache.try_emplace(&type);
    ReflectionCache& cache = entry->second;
    if (isNew) {
        // Methods come first, as `BindFields` needs them to decide which fields to leave out.
        cache.ImportMethods = BindMethods(type);
        cache.ImportFields = BindFields(type, cache.ImportMethods);
    }
    return cache;
}

std::vector<ImportMethod> Sheet::BindMethods(const Type& type) const {
    std::vector<ImportMethod> methods;
    for (const engine::Method* method : type.Methods()) {
        std::string column;
        // An import function receives its cell as the sole argument and is called on a row object,
        // so static functions and other parameter counts do not qualify.
        if (method->IsStatic() || method->Parameters().size() != 1) continue;
        if (!DataImporterUtil::TryMethodNameToColumnName(method->Name(), column) || !ColumnNames.contains(column))
            continue;
        // A subclass's function takes the place of its base's.
        std::erase_if(methods, [&](const ImportMethod& inherited) { return inherited.ColumnName == column; });
        // With several functions for one column, the one listed last by `Methods()` remains. A
        // null attribute means the plain conversion.
        methods.push_back({column, method, method->Parameters()[0], method->FindMark<Data::Import::BaseAttribute>()});
    }
    // A row sees its cells in the order of the sheet's columns.
    std::ranges::stable_sort(methods, {}, [&](const ImportMethod& method) {
        // The iterator difference is the column's position. The lookup cannot miss, since only
        // functions whose column exists were added.
        return ColumnNames.find(method.ColumnName) - ColumnNames.begin();
    });
    return methods;
}

// A field without a column is skipped silently unless it has an import attribute, which would then
// have no effect and is reported.
std::vector<ImportField> Sheet::BindFields(const Type& type, const std::vector<ImportMethod>& methods) const {
    std::vector<ImportField> fields;
    for (const engine::Field* field : type.Fields()) {
        std::string column;
        if (!DataImporterUtil::TryFieldNameToColumnName(field->Name(), column)) continue;
        const auto* attribute = field->FindMark<Data::Import::BaseAttribute>();
        if (ColumnNames.contains(column)) {
            const bool hasMethod = std::ranges::find(methods, column, &ImportMethod::ColumnName) != methods.end();
            // A field gives way to a function for the same column only if it has no attribute and
            // its type has no plain conversion. An `int` field `m_Price` next to `ImportPrice` is
            // therefore bound as well, and both receive the cell.
            const bool leftToMethod = hasMethod && !attribute && !DataImporterUtil::IsSupported(field->GetType());
            if (!leftToMethod) fields.push_back({column, field, attribute});
        } else if (attribute) {
            DataValidationUtil::Raise(
                SheetName, Format("{0} of {1} has [{2}] but there is no column {3} in sheet {4}", field->Name(),
                                  type.Name(), attribute->FullName(), column, SheetName));
        }
    }
    return fields;
}

const std::vector<ValidateField>& Sheet::GetValidation(const Type& type) {
    using Data::Validate::BaseAttribute;
    const auto [entry, isNew] = m_Validation.try_emplace(&type);
    if (!isNew) return entry->second;
    for (const engine::Field* field : type.Fields()) {
        std::string column;
        // The result is ignored on purpose of reaching every field: unlike in `BindFields`, a
        // missing column does not rule a field out here, and `IsValidForField` decides instead.
        DataImporterUtil::TryFieldNameToColumnName(field->Name(), column);
        // A field may have several checks, and each accepted one gets its own entry.
        for (const BaseAttribute* attribute : field->FindMarks<BaseAttribute>()) {
            if (attribute->IsValidForField(column, type, *field, *this))
                entry->second.push_back({column, field, attribute});
        }
    }
    return entry->second;
}

// False for every column until a class has been bound. Validation entries do not count as reading
// a column.
bool Sheet::IsColumnBound(const std::string& column) const {
    const auto reads = [&](const auto& member) { return member.ColumnName == column; };
    return std::ranges::any_of(m_ReflectionCache, [&](const auto& entry) {
        const auto& [type, cache] = entry;
        // "Type" counts as read for generic row classes even when no member is bound to it. The
        // `template` keyword is needed because `type` depends on the lambda's `auto` parameter.
        return (column == "Type" && type->template IsA<IDataGeneric>()) ||
               std::ranges::any_of(cache.ImportFields, reads) || std::ranges::any_of(cache.ImportMethods, reads);
    });
}
