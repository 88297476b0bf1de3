/*
 * Builds and reads the value tree that ReadNrbf returns and WriteNrbf takes. The Make functions
 * lay out lists and dictionaries as records with the class and member names of the system library;
 * AsStringList and AsDictionary find the same members again by name. The typed reads go through
 * As, which throws for another shape, so callers can walk into nested data without testing each
 * step.
 */
#include "engine/assets/nrbf.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/base/containers.h"
#include "engine/base/exception.h"

namespace engine {

namespace {

constexpr std::string_view GENERIC = "System.Collections.Generic.";

std::string TypeArgument(std::string_view name) {
    return fmt::format("[{}, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]", name);
}

std::string ElementName(NrbfValue::Element element) {
    switch (element) {
        case NrbfValue::Element::String: return "System.String";
        case NrbfValue::Element::UInt64: return "System.UInt64";
        case NrbfValue::Element::StringList: break;
    }
    // The double brackets are the argument list and the qualified name within it:
    // List`1[[System.String, mscorlib, ...]].
    return fmt::format("{}List`1[{}]", GENERIC, TypeArgument("System.String"));
}

} // namespace

NrbfValue NrbfValue::MakeRecord(Class type, Array members) {
    // FindMember uses a name's position as the index into Members, so the two must be equally
    // long.
    if (type.MemberNames.size() != members.size()) throw ArgumentException("A record needs one value per member");
    return {Record{std::make_shared<const Class>(std::move(type)), std::move(members)}};
}

NrbfValue NrbfValue::MakeStringList(const std::vector<std::string>& items) {
    Array values;
    for (const std::string& item : items) values.emplace_back(item);
    // _items has no spare room here, so _size is its full length: two texts give 2 for _size and
    // for _version.
    return MakeRecord({ElementName(Element::StringList), "", {"_items", "_size", "_version"}},
                      {NrbfValue(std::move(values)), NrbfValue(CountOf(items)), NrbfValue(CountOf(items))});
}

NrbfValue NrbfValue::MakeDictionary(Element valueType, std::vector<std::pair<std::string, NrbfValue>> entries) {
    const std::string key = TypeArgument(ElementName(Element::String));
    const std::string arguments = fmt::format("[{},{}]", key, TypeArgument(ElementName(valueType)));
    const auto pairType = std::make_shared<const Class>(
        Class{fmt::format("{}KeyValuePair`2{}", GENERIC, arguments), "", {"key", "value"}});

    Array pairs;
    // All pairs share one class object. Values are moved out but entries keeps its length, so the
    // count taken afterwards is right. A name given twice gives two pairs.
    for (auto& [name, value] : entries) pairs.emplace_back(Record{pairType, {NrbfValue(name), std::move(value)}});
    const NrbfValue count(CountOf(entries));
    const NrbfValue comparer = MakeRecord({fmt::format("{}GenericEqualityComparer`1[{}]", GENERIC, key), "", {}}, {});
    return MakeRecord(
        {fmt::format("{}Dictionary`2{}", GENERIC, arguments), "", {"Version", "Comparer", "HashSize", "KeyValuePairs"}},
        {count, comparer, count, NrbfValue(std::move(pairs))});
}

std::string NrbfValue::TypeName() const {
    // The order must be that of Variant, whose index selects the name: an int32_t has index 2 and
    // gives "System.Int32". The empty entry belongs to Record, which is answered before the
    // lookup.
    static constexpr std::array<std::string_view, std::variant_size_v<Variant>> NAMES = {
        "null", "System.Boolean", "System.Int32", "System.Int64", "System.UInt64", "System.Double", "System.String",
        "",     "System.Array"};
    if (const auto* record = std::get_if<Record>(&m_Value)) return record->Type->Name;
    return std::string(NAMES[m_Value.index()]);
}

// The stored type must match exactly, with no conversion between numbers: AsUInt64 throws on an
// int32_t of 5.
template <class T>
const T& NrbfValue::As(std::string_view expected) const {
    if (const T* value = std::get_if<T>(&m_Value)) return *value;
    throw FormatException(fmt::format("Expected {} but found {}", expected, TypeName()));
}

int32_t NrbfValue::AsInt32() const {
    return As<int32_t>("a 32-bit number");
}

uint64_t NrbfValue::AsUInt64() const {
    return As<uint64_t>("an unsigned 64-bit number");
}

const std::string& NrbfValue::AsString() const {
    return As<std::string>("a text");
}

const NrbfValue::Array& NrbfValue::AsArray() const {
    return As<Array>("an array");
}

const NrbfValue* NrbfValue::FindMember(std::string_view name) const {
    const Record& record = As<Record>("a record");
    const int index = IndexOf(record.Type->MemberNames, name);
    return index < 0 ? nullptr : &At(record.Members, index);
}

const NrbfValue& NrbfValue::Member(std::string_view name) const {
    if (const NrbfValue* member = FindMember(name)) return *member;
    throw FormatException(fmt::format("{} has no member {}", TypeName(), name));
}

bool NrbfValue::IsDictionary() const {
    // Only the start is compared, so that every key and value type passes; a key that is not a
    // text fails later in AsString.
    return TypeName().starts_with(fmt::format("{}Dictionary`2", GENERIC));
}

std::vector<std::pair<std::string, const NrbfValue*>> NrbfValue::AsDictionary() const {
    if (!IsDictionary()) throw FormatException("Expected a dictionary but found " + TypeName());
    std::vector<std::pair<std::string, const NrbfValue*>> entries;
    const NrbfValue* pairs = FindMember("KeyValuePairs");
    if (!pairs || pairs->IsNull()) return entries;
    for (const NrbfValue& pair : pairs->AsArray()) {
        entries.emplace_back(pair.Member("key").AsString(), &pair.Member("value"));
    }
    return entries;
}

std::vector<std::string> NrbfValue::AsStringList() const {
    const Array& items = Member("_items").AsArray();
    const int32_t size = Member("_size").AsInt32();
    // A list may have spare items after its texts: with four items and a _size of 3, the last is
    // left out. span::first requires this bound.
    if (size < 0 || size > CountOf(items)) throw FormatException("A list is longer than its items");
    std::vector<std::string> texts;
    for (const NrbfValue& item : std::span(items).first(static_cast<size_t>(size))) texts.push_back(item.AsString());
    return texts;
}

} // namespace engine
