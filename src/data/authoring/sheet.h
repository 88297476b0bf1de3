#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/reflect/type.h"

namespace Data::Import {
class BaseAttribute;
}
namespace Data::Validate {
class BaseAttribute;
}

/// A field that a column fills.
struct ImportField {
    std::string ColumnName;
    const engine::Field* Info;
    /// Null for the plain conversion.
    const Data::Import::BaseAttribute* ImportAt;
};

/// A function that is called with a column's cell.
struct ImportMethod {
    std::string ColumnName;
    const engine::Method* Info;
    const engine::Type* Parameter;
    const Data::Import::BaseAttribute* ImportAt;
};

/// A field with a check.
struct ValidateField {
    std::string ColumnName;
    const engine::Field* Info;
    const Data::Validate::BaseAttribute* ValidateAt;
};

/// How the columns of one sheet bind to the members of one row class.
struct ReflectionCache {
    std::vector<ImportField> ImportFields;
    std::vector<ImportMethod> ImportMethods;
};

/// One table's rows as texts. Whatever is wrong with them goes to `DataValidationUtil`.
class Sheet {
public:
    /// Cells by column name, in column order. A blank cell is an empty text.
    using Row = OrderedMap<std::string, std::string>;

    static constexpr const char* VARIANT_OPERATOR_COLUMN_NAME = "Op";
    static constexpr const char* VARIANT_OPERATOR_ADD = "+";
    static constexpr const char* VARIANT_OPERATOR_SUBTRACT = "-";
    static constexpr const char* VARIANT_OPERATOR_MODIFY = "x";

    Sheet(std::string sheetName, std::string idColumnName, OrderedSet<std::string> columnNames);
    static Sheet EMPTY();

    /// Adds, removes and changes rows as the "Op" column of a variant's sheet says.
    void ApplyVariant(const Sheet& variantSheet);

    /// Empty when the row has no ID cell.
    std::string IDOf(const Row& row) const;
    /// These bind a row class the first time it is asked for, and report what does not fit.
    const ReflectionCache& GetReflectionCache(const engine::Type& type);
    const std::vector<ValidateField>& GetValidation(const engine::Type& type);
    /// Whether any of the row classes bound so far reads the column.
    bool IsColumnBound(const std::string& column) const;

    std::string SheetName;
    std::string IDColumnName;
    OrderedSet<std::string> ColumnNames;
    /// By row ID, in sheet order.
    OrderedMap<std::string, Row> Rows;

private:
    void AddVariantRow(const std::string& id, const Row& row);
    void RemoveVariantRow(const std::string& id);
    void ModifyVariantRow(const std::string& id, const Row& row);
    /// How reports name this sheet.
    std::string BaseName() const;

    std::vector<ImportMethod> BindMethods(const engine::Type& type) const;
    std::vector<ImportField> BindFields(const engine::Type& type, const std::vector<ImportMethod>& methods) const;

    std::map<const engine::Type*, ReflectionCache> m_ReflectionCache;
    std::map<const engine::Type*, std::vector<ValidateField>> m_Validation;
};
