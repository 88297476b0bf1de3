#pragma once

#include "engine/base/exception.h"
#include "engine/base/json.h"
#include "engine/reflect/value.h"

namespace engine {

/// JSON that does not fit its type. The text is "<path>: <problem>", with a path such as `Waves[2].Count`.
class SerializationException : public Exception {
public:
    SerializationException(std::string path, std::string problem);

    const std::string& Path() const { return m_Path; }
    const std::string& Problem() const { return m_Problem; }

private:
    std::string m_Path;
    std::string m_Problem;
};

struct ReadOptions {
    /// A field without a member keeps its value.
    bool AllowAbsent = false;
    bool AllowUnknown = false;
    /// Keys match without regard to case or to an "m_" in front, and `{"Fade": {...}}` stands for
    /// `{"$type": "Fade", ...}`.
    bool LooseKeys = false;
    /// Numbers and flags may come as texts and the other way round, and null leaves a plain value as it is.
    bool Coerce = false;
    /// Finds the object that a text names where a reference is wanted; throws when there is none.
    std::function<Ref<Object>(const Json& name, const Type& wanted)> Resolve;
    /// Sees every value first, and may give another to read in its place (a named constant, say).
    std::function<const Json*(const Json& json, const Type& wanted)> Substitute;
    /// With it, a fault in a field or an item is given here, with its whole path, and the rest is still read; what
    /// failed keeps what it had by then.
    std::function<void(const SerializationException& fault)> Report;

    /// For what a server or an older version of the game wrote.
    static ReadOptions Tolerant() {
        return {.AllowAbsent = true, .AllowUnknown = true, .LooseKeys = true, .Coerce = true};
    }
    /// For hand-written content: terse, but no mistake passes.
    static ReadOptions Authored() { return {.AllowAbsent = true, .LooseKeys = true}; }
};

/// Which inline objects get a "$type" member.
enum class TypeTags { None, WhereNeeded, All };

struct WriteOptions {
    TypeTags Tags = TypeTags::WhereNeeded;
    bool EnumsByName = false;
    /// Fields with this mark are left out.
    const Type* OmitMark = nullptr;
    /// Names a scene object or asset for `ReadOptions::Resolve`. Without it such references are written as null.
    std::function<Json(const Ref<Object>& target)> NameReference;
};

/// Fills a value from JSON; throws `SerializationException`. Lists and maps are replaced, structs are filled in place,
/// and a `Ref` gets a new inline object from a JSON object or the result of `Resolve` from a text. Enumerations are
/// read from names or numbers.
void ReadJson(const Json& json, const Value& value, const ReadOptions& options = {});

/// Members come in the order of registration, inherited ones first.
Json WriteJson(const Value& value, const WriteOptions& options = {});

template <class T>
Json ToJson(const T& value, const WriteOptions& options = {}) {
    return WriteJson(Value::Of(value), options);
}

/// `T` is any field type: `FromJson<Ref<Reply>>(json)`, `FromJson<std::vector<int>>(json)`.
template <class T>
T FromJson(const Json& json, const ReadOptions& options = {}) {
    T value{};
    ReadJson(json, Value::Of(value), options);
    return value;
}

/// Makes an object of `type`, or of the subclass that the JSON names. Null gives an empty reference.
Ref<Object> ReadObject(const Json& json, const Type& type, const ReadOptions& options = {});

} // namespace engine
