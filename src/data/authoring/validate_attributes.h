#pragma once

#include <string>
#include <vector>

#include "data/authoring/blanks.h"
#include "engine/reflect/type.h"

class IDataDictItem;
class Sheet;
struct ValidateField;

// Marks on a row's fields that the authoring tool checks on every row:
//
//     QUOR_FIELD(m_Level).Mark(Data::Validate::Int::RangeAttribute(1, 30));
//     QUOR_FIELD(m_Rarity).Mark(Data::Validate::String::ForeignKey<RarityDB>());
//     QUOR_FIELD(m_Item).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>(Data::Blanks::Allowed, "Var01"));
//
// The last argument names the column when it does not follow from the field's name.
namespace Data::Validate {

/// A check of one field.
class BaseAttribute {
public:
    explicit BaseAttribute(std::string column) : m_ColumnNameToDisplayInErrors(std::move(column)) {}
    virtual ~BaseAttribute() = default;

    virtual const engine::Type& GetValidationType() const = 0;
    /// These say what is wrong with the attribute's own settings, and with a value; empty when nothing is.
    virtual std::string OnValidateAttribute() const { return {}; }
    virtual std::string OnValidateData(const engine::Value& value) const = 0;

    /// Whether the sheet has the field's column or the one named instead; reports when not.
    bool IsValidForField(const std::string& columnName, const engine::Type& dataType, const engine::Field& info,
                         const Sheet& sheet) const;
    void ValidateAttribute(const Sheet& sheet, const ValidateField& field) const;
    void ValidateData(const IDataDictItem& data, const Sheet& sheet, const ValidateField& field) const;

private:
    const engine::Type& OwnType() const;

    std::string m_ColumnNameToDisplayInErrors;
};

/// The limits of a number, compared with the shared float tolerance.
template <class T>
struct Limits {
    std::optional<T> Min;
    std::optional<T> Max;

    std::string Check(T value) const;
};

namespace Int {

/// A check of an `int` field.
class IntAttribute : public BaseAttribute {
public:
    const engine::Type& GetValidationType() const final;
    std::string OnValidateData(const engine::Value& value) const final;

protected:
    IntAttribute(Limits<int> limits, std::string column) : BaseAttribute(std::move(column)), m_Limits(limits) {}
    virtual std::string ValidateIntValue(int value) const;

private:
    Limits<int> m_Limits;
};

struct MinAttribute : IntAttribute {
    explicit MinAttribute(int min, std::string column = {}) : IntAttribute({min, {}}, std::move(column)) {}
};

struct MaxAttribute : IntAttribute {
    explicit MaxAttribute(int max, std::string column = {}) : IntAttribute({{}, max}, std::move(column)) {}
};

struct RangeAttribute : IntAttribute {
    RangeAttribute(int min, int max, std::string column = {}) : IntAttribute({min, max}, std::move(column)) {}
};

} // namespace Int

namespace Float {

/// A check of a `float` field.
class FloatAttribute : public BaseAttribute {
public:
    const engine::Type& GetValidationType() const final;
    std::string OnValidateData(const engine::Value& value) const final;

protected:
    FloatAttribute(Limits<float> limits, std::string column) : BaseAttribute(std::move(column)), m_Limits(limits) {}
    virtual std::string ValidateFloatValue(float value) const;

private:
    Limits<float> m_Limits;
};

struct MinAttribute : FloatAttribute {
    explicit MinAttribute(float min, std::string column = {}) : FloatAttribute({min, {}}, std::move(column)) {}
};

struct MaxAttribute : FloatAttribute {
    explicit MaxAttribute(float max, std::string column = {}) : FloatAttribute({{}, max}, std::move(column)) {}
};

struct RangeAttribute : FloatAttribute {
    RangeAttribute(float min, float max, std::string column = {}) : FloatAttribute({min, max}, std::move(column)) {}
};

} // namespace Float

namespace String {

/// A check of a text field.
class StringAttribute : public BaseAttribute {
public:
    explicit StringAttribute(Blanks blanks = Blanks::Refused, std::string column = {})
        : BaseAttribute(std::move(column)), m_AllowBlanks(blanks == Blanks::Allowed) {}

    const engine::Type& GetValidationType() const final;
    std::string OnValidateData(const engine::Value& value) const final;

protected:
    virtual std::string ValidateBlankValue() const;
    virtual std::string ValidateStringValue(const std::string& value) const = 0;

private:
    bool m_AllowBlanks;
};

class NonEmptyAttribute : public StringAttribute {
public:
    explicit NonEmptyAttribute(std::string column = {}) : StringAttribute(Blanks::Refused, std::move(column)) {}

private:
    std::string ValidateStringValue(const std::string&) const override { return {}; }
};

/// The text is the ID of a row in one of some tables; in a table of collections, of a collection.
class ForeignKeyAttribute : public StringAttribute {
public:
    explicit ForeignKeyAttribute(std::vector<const engine::Type*> tables, Blanks blanks = Blanks::Refused,
                                 std::string column = {})
        : StringAttribute(blanks, std::move(column)), m_Type(std::move(tables)) {}

    std::string OnValidateAttribute() const override;

private:
    std::string ValidateStringValue(const std::string& value) const override;

    std::vector<const engine::Type*> m_Type;
};

/// The text is an ID in a catalog, and of a certain row class if one is given.
class ExistsInCatalogAttribute : public StringAttribute {
public:
    ExistsInCatalogAttribute(const engine::Type* catalogType, const engine::Type* dataType,
                             Blanks blanks = Blanks::Refused, std::string column = {})
        : StringAttribute(blanks, std::move(column)), m_CatalogType(catalogType), m_DataType(dataType) {}

    std::string OnValidateAttribute() const override;

private:
    std::string ValidateStringValue(const std::string& value) const override;

    const engine::Type* m_CatalogType;
    const engine::Type* m_DataType;
};

/// The text names an asset of some type, in one of some folders if any are given.
class AssetExistsAttribute : public StringAttribute {
public:
    explicit AssetExistsAttribute(const engine::Type& type, std::vector<std::string> paths = {},
                                  Blanks blanks = Blanks::Refused, std::string column = {})
        : StringAttribute(blanks, std::move(column)), m_Type(&type), m_Paths(std::move(paths)) {}

private:
    std::string ValidateStringValue(const std::string& value) const override;

    const engine::Type* m_Type;
    std::vector<std::string> m_Paths;
};

/// The text names a template under a folder whose root has a certain component.
class TemplateExistsWithComponentAttribute : public StringAttribute {
public:
    /// Throws `ArgumentException` when `type` is neither a component class nor an interface.
    TemplateExistsWithComponentAttribute(const engine::Type& type, std::string path, Blanks blanks = Blanks::Refused,
                                         std::string column = {});

private:
    std::string ValidateStringValue(const std::string& value) const override;

    const engine::Type* m_Type;
    std::string m_Path;
};

/// The text names a sprite, in an atlas or on its own.
class QuorSpriteExistsAttribute : public StringAttribute {
public:
    using StringAttribute::StringAttribute;

private:
    std::string ValidateStringValue(const std::string& value) const override;
};

template <class... TTables>
ForeignKeyAttribute ForeignKey(Blanks blanks = Blanks::Refused, std::string column = {}) {
    return ForeignKeyAttribute({&TypeOf<TTables>()...}, blanks, std::move(column));
}

/// An asset of class `T` in any folder.
template <class T>
AssetExistsAttribute AssetExists(Blanks blanks = Blanks::Refused) {
    return AssetExistsAttribute(TypeOf<T>(), {}, blanks);
}

template <class TCatalog, class TData = void>
ExistsInCatalogAttribute ExistsInCatalog(Blanks blanks = Blanks::Refused, std::string column = {}) {
    const engine::Type* dataType = nullptr;
    if constexpr (!std::is_void_v<TData>) dataType = &TypeOf<TData>();
    return {&TypeOf<TCatalog>(), dataType, blanks, std::move(column)};
}

} // namespace String
} // namespace Data::Validate
