#include "data/authoring/validate_attributes.h"

#include "core/util/util.h"
#include "data/authoring/data_validation_util.h"
#include "data/authoring/project_assets.h"
#include "data/authoring/sheet.h"
#include "data/tables/data_catalog.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "engine/reflect/value.h"
#include "engine/scene/component.h"

using engine::Type;
using engine::Value;

namespace Data::Validate {
namespace {

std::string TextOf(const Value& value) {
    if (const auto* text = value.TryAs<std::string>()) return *text;
    if (const auto* number = value.TryAs<float>()) return Concat(*number);
    return Concat(value.GetNumber());
}

std::string MissingTable(const Type& table) {
    return Concat("Data base type ", table.Name(), " does not exist");
}

std::string MissingCatalog(const Type& catalog) {
    return Concat("Catalog of type '", catalog.Name(), "' does not exist");
}

} // namespace

const Type& BaseAttribute::OwnType() const {
    return engine::TypeTable::Of(typeid(*this));
}

bool BaseAttribute::IsValidForField(const std::string& columnName, const Type& dataType, const engine::Field& info,
                                    const Sheet& sheet) const {
    const std::string& other = m_ColumnNameToDisplayInErrors;
    const auto refuse = [&](const std::string& problem) {
        DataValidationUtil::Raise(sheet.SheetName, Format("{0} of {1} has [{2}] {3}", info.Name(), dataType.Name(),
                                                          OwnType().FullName(), problem));
        return false;
    };
    if (sheet.ColumnNames.contains(columnName)) {
        return other.empty() || refuse(Format("with the column override {0}, which is not needed because the column "
                                              "name {1} follows from the field",
                                              other, columnName));
    }
    if (other.empty()) {
        return refuse(Format("but the sheet has no column {0}; add it, or give the attribute a column override name",
                             columnName));
    }
    return sheet.ColumnNames.contains(other) ||
           refuse(Format("with the column override {0}, but the sheet has no column of that name", other));
}

void BaseAttribute::ValidateAttribute(const Sheet& sheet, const ValidateField& field) const {
    const std::string error = OnValidateAttribute();
    if (error.empty()) return;
    DataValidationUtil::Raise(sheet.SheetName, Concat(field.Info->Name(), " member validation has error: ", error));
}

void BaseAttribute::ValidateData(const IDataDictItem& data, const Sheet& sheet, const ValidateField& field) const {
    const Value value = field.Info->Of(Value::Of(data));
    if (!value.GetType().IsA(GetValidationType())) {
        DataValidationUtil::Raise(
            sheet.SheetName, data.ID(), field.ColumnName,
            Format("{0} is not able to validate this field, cannot convert {1} to {2}", OwnType().FullName(),
                   value.GetType().FullName(), GetValidationType().FullName()));
        return;
    }
    const std::string error = OnValidateData(value);
    if (error.empty()) return;
    const std::string& column =
        m_ColumnNameToDisplayInErrors.empty() ? field.ColumnName : m_ColumnNameToDisplayInErrors;
    DataValidationUtil::Raise(sheet.SheetName, data.ID(), column, TextOf(value),
                              Format("{0} {1}", OwnType().FullName(), error));
}

template <class T>
std::string Limits<T>::Check(T value) const {
    const auto number = static_cast<float>(value);
    const bool tooLow = Min && !Core::Util::GreaterThanEquals(number, static_cast<float>(*Min));
    const bool tooHigh = Max && !Core::Util::LessThanEquals(number, static_cast<float>(*Max));
    if (!tooLow && !tooHigh) return {};
    if (Min && Max) return Concat("Min: ", *Min, " Max: ", *Max);
    return Min ? Concat("Min: ", *Min) : Concat("Max: ", *Max);
}

const Type& Int::IntAttribute::GetValidationType() const {
    return TypeOf<int>();
}

std::string Int::IntAttribute::OnValidateData(const Value& value) const {
    return ValidateIntValue(value.As<int>());
}

std::string Int::IntAttribute::ValidateIntValue(int value) const {
    return m_Limits.Check(value);
}

const Type& Float::FloatAttribute::GetValidationType() const {
    return TypeOf<float>();
}

std::string Float::FloatAttribute::OnValidateData(const Value& value) const {
    return ValidateFloatValue(value.As<float>());
}

std::string Float::FloatAttribute::ValidateFloatValue(float value) const {
    return m_Limits.Check(value);
}

namespace String {

const Type& StringAttribute::GetValidationType() const {
    return TypeOf<std::string>();
}

std::string StringAttribute::OnValidateData(const Value& value) const {
    const auto& text = value.As<std::string>();
    return text.empty() ? ValidateBlankValue() : ValidateStringValue(text);
}

std::string StringAttribute::ValidateBlankValue() const {
    return m_AllowBlanks ? "" : "This field cannot be left blank";
}

std::string ForeignKeyAttribute::OnValidateAttribute() const {
    if (m_Type.empty()) {
        return "Data.Validate.StringForeignKey() Must be provided at least one valid DB type, make sure this attribute "
               "is set up properly in code";
    }
    for (const Type* type : m_Type) {
        if (!DBManager::Exists(*type)) return MissingTable(*type);
    }
    return {};
}

std::string ForeignKeyAttribute::ValidateStringValue(const std::string& value) const {
    std::vector<std::string> searched;
    for (const Type* type : m_Type) {
        Ref<DBBase> table;
        if (!DBManager::TryGet(*type, table)) return MissingTable(*type);
        Ref<Object> target;
        if (table->EditorTryGetPrimaryKey(value, target)) return {};
        searched.push_back(type->Name());
    }
    return "Could not find foreign key in " + engine::Join(" or ", searched);
}

std::string ExistsInCatalogAttribute::OnValidateAttribute() const {
    if (!m_CatalogType) return "Data.Validate.ExistsInCatalog() Catalog Type cannot be null";
    return DBManager::Exists(*m_CatalogType) ? "" : MissingCatalog(*m_CatalogType);
}

std::string ExistsInCatalogAttribute::ValidateStringValue(const std::string& value) const {
    if (!m_CatalogType) return OnValidateAttribute();
    Ref<DBBase> table;
    DBManager::TryGet(*m_CatalogType, table);
    const auto catalog = Cast<IDataCatalog>(table);
    if (!catalog) return MissingCatalog(*m_CatalogType);

    Ref<IDataDictItem> row;
    if (!catalog->TryGetValueOfAnyTypeFromCatalog(value, row)) {
        return Concat("ID '", value, "' does not exist in Catalog '", table->SheetName(), "'");
    }
    if (!m_DataType) return {};
    if (!m_DataType->IsA(catalog->CatalogDataType())) {
        return Concat("Data.Validate.ExistsInCatalog() Data Type '", m_DataType->Name(),
                      "' must be derrived from Catalog '", m_CatalogType->Name(), "'s data type '",
                      catalog->CatalogDataType().Name(), "'");
    }
    if (row->GetType().IsA(*m_DataType)) return {};
    return Format("Catalog must contain data of type '{0}' but instead found data with type '{1}'", m_DataType->Name(),
                  row->TypeName());
}

std::string AssetExistsAttribute::ValidateStringValue(const std::string& value) const {
    const ProjectAssets* assets = ProjectAssets::Current();
    if (!assets) return {};
    const auto liesIn = [&](std::string_view folder) { return assets->Exists(value, *m_Type, folder); };
    if (m_Paths.empty() ? liesIn("") : std::ranges::any_of(m_Paths, liesIn)) return {};
    return Concat("There is no ", m_Type->Name(), " of that name", m_Paths.empty() ? "" : " in ",
                  engine::Join(" or ", m_Paths));
}

TemplateExistsWithComponentAttribute::TemplateExistsWithComponentAttribute(const Type& type, std::string path,
                                                                           Blanks blanks, std::string column)
    : StringAttribute(blanks, std::move(column)), m_Type(&type), m_Path(std::move(path)) {
    if (!type.IsInterface() && !type.IsA<engine::Component>()) {
        throw engine::ArgumentException(type.Name() + " is neither an interface nor a component class");
    }
}

std::string TemplateExistsWithComponentAttribute::ValidateStringValue(const std::string& value) const {
    ProjectAssets* assets = ProjectAssets::Current();
    if (!assets || assets->HasComponent(value, *m_Type, m_Path)) return {};
    return Format("There is no template of that name with a {0} in {1}", m_Type->Name(), m_Path);
}

std::string QuorSpriteExistsAttribute::ValidateStringValue(const std::string& value) const {
    const ProjectAssets* assets = ProjectAssets::Current();
    return !assets || assets->IsSprite(value) ? "" : "There is no sprite of that name";
}

} // namespace String
} // namespace Data::Validate
