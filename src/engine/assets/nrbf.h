#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One plain value of an [MS-NRBF] stream. Class names are only text: reading never makes an object of the game.
/// The `As...` functions and `Member` throw `FormatException` when the value has another shape.
class NrbfValue {
public:
    struct Class {
        std::string Name;
        /// Empty for a class of the system library.
        std::string Library;
        std::vector<std::string> MemberNames;
    };
    struct Record {
        std::shared_ptr<const Class> Type;
        std::vector<NrbfValue> Members;
    };
    using Array = std::vector<NrbfValue>;
    using Variant = std::variant<std::monostate, bool, int32_t, int64_t, uint64_t, double, std::string, Record, Array>;

    /// What the keys or values of a dictionary are; the format spells it out in class names.
    enum class Element { String, UInt64, StringList };

    NrbfValue() = default;
    NrbfValue(Variant value) : m_Value(std::move(value)) {}

    static NrbfValue MakeRecord(Class type, Array members);
    static NrbfValue MakeStringList(const std::vector<std::string>& items);
    static NrbfValue MakeDictionary(Element valueType, std::vector<std::pair<std::string, NrbfValue>> entries);

    const Variant& Value() const { return m_Value; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }
    /// A record's full class name; for other values the name of their system type.
    std::string TypeName() const;

    int32_t AsInt32() const;
    uint64_t AsUInt64() const;
    const std::string& AsString() const;
    const Array& AsArray() const;
    const NrbfValue& Member(std::string_view name) const;

    bool IsDictionary() const;
    /// The entries of a generic dictionary with text keys, in order. They point into this value.
    std::vector<std::pair<std::string, const NrbfValue*>> AsDictionary() const;
    std::vector<std::string> AsStringList() const;

private:
    template <class T>
    const T& As(std::string_view expected) const;
    const NrbfValue* FindMember(std::string_view name) const;

    Variant m_Value;
};

/// The root value of a stream, with references replaced by what they name. Throws `FormatException` for a malformed
/// stream, a remoting call, a cycle, and one that nests too deeply or unfolds to far more than its own size.
NrbfValue ReadNrbf(std::span<const uint8_t> bytes);

/// `root` is a record, an array or a text.
std::vector<uint8_t> WriteNrbf(const NrbfValue& root);

} // namespace engine
