#pragma once

#include "data/authoring/blanks.h"
#include "data/authoring/sheet.h"
#include "engine/reflect/value.h"

// Marks on a row's fields and import functions that change how a cell is read:
//
//     QUOR_FIELD(m_Start).Mark(Data::Import::String::DateTimeAttribute());
//     QUOR_METHOD(ImportWeight).Mark(Data::Import::DefaultArgument(1.0f));
namespace Data::Import {

/// What an import function is called with when its cell is blank or bad. It has exactly the parameter's type.
struct DefaultArgument {
    template <class T>
    explicit DefaultArgument(const T& value) : Value(engine::BoxedValue::Of(value)) {}
    explicit DefaultArgument(const char* text) : DefaultArgument(std::string(text)) {}

    engine::BoxedValue Value;
};

/// Replaces the plain conversion of a column. It is applied after every row of the sheet exists.
class BaseAttribute {
public:
    explicit BaseAttribute(Blanks blanks = Blanks::Allowed) : m_AllowBlankCells(blanks == Blanks::Allowed) {}
    virtual ~BaseAttribute() = default;

    /// What the cell is converted to before `Import` sees it.
    virtual const engine::Type& GetValueType() const = 0;
    virtual engine::BoxedValue Import(const std::string& columnName, const engine::Type& columnType,
                                      const engine::Value& rawValue, std::string& importError) const = 0;

    bool TryApplyAttribute(const Sheet& sheet, const Sheet::Row& rawRow, const std::string& columnName,
                           const engine::Type& columnType, engine::BoxedValue& importedValue) const;
    void ImportField(Object& data, const Sheet& sheet, const Sheet::Row& rawRow, const ::ImportField& refCache) const;
    void ImportMethod(Object& data, const Sheet& sheet, const Sheet::Row& rawRow, const ::ImportMethod& refCache) const;

    const std::string& FullName() const;

private:
    bool m_AllowBlankCells;
};

namespace String {

/// Turns a text into another.
class StringAttribute : public BaseAttribute {
public:
    const engine::Type& GetValueType() const final;
    engine::BoxedValue Import(const std::string& columnName, const engine::Type& columnType,
                              const engine::Value& rawValue, std::string& importError) const final;

protected:
    virtual std::string ImportString(const std::string& rawValue, std::string& importError) const = 0;
};

class ToLowerAttribute : public StringAttribute {
    std::string ImportString(const std::string& rawValue, std::string& importError) const override;
};

class ToUpperAttribute : public StringAttribute {
    std::string ImportString(const std::string& rawValue, std::string& importError) const override;
};

/// Gives a date and time as "yyyy-MM-ddTHH:mm:ss".
class DateTimeAttribute : public StringAttribute {
    std::string ImportString(const std::string& rawValue, std::string& importError) const override;
};

} // namespace String

namespace Reference {

/// Turns a name into a reference to an asset.
class ReferenceAttribute : public BaseAttribute {
public:
    using BaseAttribute::BaseAttribute;

    const engine::Type& GetValueType() const final;
    engine::BoxedValue Import(const std::string& columnName, const engine::Type& columnType,
                              const engine::Value& rawValue, std::string& importError) const final;

protected:
    /// `assetType` is what the member refers to, or the member's own type when it is no reference.
    virtual Ref<Object> ImportReference(const engine::Type& assetType, const std::string& name,
                                        std::string& importError) const = 0;
};

/// The asset or template of that name.
class AssetAttribute : public ReferenceAttribute {
public:
    using ReferenceAttribute::ReferenceAttribute;

private:
    Ref<Object> ImportReference(const engine::Type& assetType, const std::string& name,
                                std::string& importError) const override;
};

/// The asset row of that name.
class ForeignKeyAttribute : public ReferenceAttribute {
public:
    using ReferenceAttribute::ReferenceAttribute;

private:
    Ref<Object> ImportReference(const engine::Type& assetType, const std::string& name,
                                std::string& importError) const override;
};

/// The data asset of that name, which is made under a folder when there is none.
class CreateSOAttribute : public ReferenceAttribute {
public:
    explicit CreateSOAttribute(std::string path, Blanks blanks = Blanks::Allowed)
        : ReferenceAttribute(blanks), m_Path(std::move(path)) {}

private:
    Ref<Object> ImportReference(const engine::Type& assetType, const std::string& name,
                                std::string& importError) const override;

    std::string m_Path;
};

} // namespace Reference
} // namespace Data::Import
