/*
 * Fills registered values from JSON. `ReadJson` fills a value that exists, and `ReadObject` makes
 * or resolves the object itself; both start a `Reader`, whose `Read` picks a method by the kind of
 * the type and is called again for items, members and referenced objects. Records match JSON
 * members to fields, then run their after-read callback. Faults travel up as
 * `SerializationException`, gaining one step of path per level, or go to `ReadOptions::Report`
 * with the path taken from a chain of steps, so that reading can go on.
 */
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/scoped_value.h"
#include "engine/base/strings.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/field_shorthand.h"
#include "engine/reflect/marks.h"
#include "engine/reflect/serializer.h"

namespace engine {

namespace {

constexpr std::string_view TypeKey = "$type";

std::string_view WithoutPrefix(std::string_view key) {
    return key.starts_with("m_") ? key.substr(2) : key;
}

/// False where two texts differ in every case already in their first letters of ASCII, as most keys and fields do:
/// content names most fields without their "m_", so most keys are compared with every field's that way.
bool MayEqualInSomeCase(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return true;
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : int{c}; };
    const auto x = static_cast<unsigned char>(a.front());
    const auto y = static_cast<unsigned char>(b.front());
    // A byte outside ASCII settles nothing, so the pair goes on to `EqualsIgnoreCase`. A needless
    // true costs one comparison, while a wrong false would hide a field.
    return x >= 0x80 || y >= 0x80 || upper(x) == upper(y);
}

/// A subclass's field hides a base's. Members mostly come in the fields' order, so `expected` is tried first.
int FindField(const std::vector<const Field*>& fields, std::string_view key, size_t expected, bool loose) {
    if (expected < fields.size() && fields[expected]->JsonKey() == key) return static_cast<int>(expected);
    const int last = static_cast<int>(fields.size()) - 1;
    for (int i = last; i >= 0; --i) {
        if (fields[i]->JsonKey() == key) return i;
    }
    if (!loose) return -1;
    // The exact pass is over before this one starts, so for the key "Radius" a field `Radius`
    // beats `m_Radius`, whatever their order. Without an exact match, "radius" finds `m_Radius`.
    const std::string_view bare = WithoutPrefix(key);
    for (int i = last; i >= 0; --i) {
        const std::string_view candidate = WithoutPrefix(fields[i]->JsonKey());
        if (MayEqualInSomeCase(candidate, bare) && EqualsIgnoreCase(candidate, bare)) return i;
    }
    return -1;
}

// The nearest `Expand` wins. The search climbs by the first base, so a shorthand on a second base
// is not found.
auto FindShorthand(const Type& type) -> Json (*)(const Json&) {
    if (type.Operations().Expand) return type.Operations().Expand;
    return type.Bases().empty() ? nullptr : FindShorthand(*type.Bases().front());
}

[[noreturn]] void Fail(const std::string& problem) {
    throw SerializationException("", problem);
}

[[noreturn]] void FailKind(const Json& json, std::string_view expected) {
    Fail(fmt::format("expected {}, found {}", expected, json.KindName()));
}

/// A path and the step below it, as in `Waves[2].Count`.
std::string JoinPath(std::string_view path, std::string_view step) {
    const bool needsDot = !path.empty() && !step.empty() && step.front() != '[';
    return fmt::format("{}{}{}", path, needsDot ? "." : "", step);
}

/// Runs `read`, and puts the step that `describe` gives in front of the path of its error.
template <class Read, class Describe>
void AtStep(Read read, Describe describe) {
    try {
        read();
    } catch (const SerializationException& error) {
        // Each level adds its step in front: "Count" becomes "[2].Count" and then
        // "Waves[2].Count". This handler must come before the one for `Exception`, which would
        // lose the inner path.
        throw SerializationException(JoinPath(describe(), error.Path()), error.Problem());
    } catch (const Exception& error) {
        throw SerializationException(describe(), error.what());
    }
}

class Reader {
public:
    explicit Reader(const ReadOptions& options) : m_Options(options) {}

    /// Without `ReadOptions::Report`, as `AtStep`. With it, a fault is reported with its whole path, and the reading
    /// goes on with the next step.
    template <class Read, class Describe>
    void Step(Read read, Describe describe) const {
        if (!m_Options.Report) return AtStep(read, describe);
        // `Above` takes the old `m_Path`, so the step has to be built before `ScopedValue`
        // replaces it; afterwards it would point at itself.
        const PathStep step{&describe,
                            [](const void* describer) { return (*static_cast<const Describe*>(describer))(); }, m_Path};
        const ScopedValue<const PathStep*> down(m_Path, &step);
        try {
            read();
        } catch (const SerializationException& error) {
            // `down` is still in scope, so the chain already includes this step, and
            // `error.Path()` holds just what lies below it.
            ReportAtPath(error.Path(), error.Problem());
        } catch (const Exception& error) {
            ReportAtPath("", error.what());
        }
    }

    // The order matters: a substitute replaces the JSON before anything looks at it, null is
    // handled next where the kind accepts it, and a type's own `FromJson` goes before the rules
    // for its kind.
    void Read(const Json& given, const Value& value) const {
        const Type& type = value.GetType();
        const Json* substitute = m_Options.Substitute ? m_Options.Substitute(given, type) : nullptr;
        const Json& json = substitute ? *substitute : given;
        if (json.IsNull() && ReadNull(value)) return;
        if (type.Operations().FromJson) return type.Operations().FromJson(value.Data(), json);

        switch (type.Kind()) {
            case TypeKind::Bool: *static_cast<bool*>(value.Data()) = ReadBool(json); break;
            case TypeKind::Integer: SetInteger(value, ReadInteger(json)); break;
            case TypeKind::Float: value.SetNumber(ReadNumber(json)); break;
            case TypeKind::Text: ReadText(json, *static_cast<std::string*>(value.Data())); break;
            case TypeKind::Enum: SetInteger(value, ReadEnum(json, type)); break;
            case TypeKind::Struct:
            case TypeKind::Class: ReadRecord(json, value); break;
            case TypeKind::Reference: value.SetTarget(ReadTarget(json, type.Element())); break;
            case TypeKind::Optional:
                value.Clear();
                Read(json, value.Append());
                break;
            case TypeKind::List:
            case TypeKind::Set: ReadItems(json, value); break;
            case TypeKind::Map: ReadMap(json, value); break;
        }
    }

    // A reference is read inline when the JSON is an object or the declared type has a form of its
    // own; other JSON, such as a text, goes to `Resolve`. A `ByReference` type never counts as
    // having its own form, so its shorthand cannot capture a reference.
    Ref<Object> ReadTarget(const Json& json, const Type& declared) const {
        if (json.IsNull()) return nullptr;
        const bool byReference = declared.FindInheritedMark<ByReference>();
        const bool hasOwnForm = !byReference && (FindShorthand(declared) || declared.Operations().FromJson ||
                                                 declared.FindInheritedMark<FieldShorthand>());
        if (!json.IsObject() && !hasOwnForm) {
            if (!m_Options.Resolve) FailKind(json, "an object");
            return m_Options.Resolve(json, declared);
        }
        // A base class that is never made itself may use its shorthand to choose the subclass.
        if (const auto expand = FindShorthand(declared); expand && !declared.CanCreate()) {
            // `ReadInline` needs the expanded JSON to find the type tag. The subclass may inherit
            // the shorthand, and `ReadRecord` then expands a second time, so the shorthand must
            // leave its own result unchanged.
            return ReadInline(expand(json), declared);
        }
        return ReadInline(json, declared);
    }

private:
    bool ReadNull(const Value& value) const {
        switch (value.GetType().Kind()) {
            case TypeKind::Text: value.As<std::string>().clear(); return true;
            case TypeKind::Reference: value.SetTarget(nullptr); return true;
            case TypeKind::Optional:
            case TypeKind::List:
            case TypeKind::Set:
            case TypeKind::Map: value.Clear(); return true;
            // With `Coerce`, null leaves a number, bool, enumeration or record as it was.
            // Otherwise the null goes on to the type's own reading.
            default: return m_Options.Coerce;
        }
    }

    bool ReadBool(const Json& json) const {
        if (json.IsBool()) return json.AsBool();
        if (m_Options.Coerce && json.IsNumber()) return json.AsDouble() != 0;
        if (m_Options.Coerce && json.IsString()) return Parse<bool>(json.AsString());
        FailKind(json, "true or false");
    }

    int64_t ReadInteger(const Json& json) const {
        if (json.IsNumber()) return json.AsInt64();
        if (m_Options.Coerce && json.IsString()) return Parse<int64_t>(json.AsString());
        FailKind(json, "an integer");
    }

    double ReadNumber(const Json& json) const {
        double number = 0;
        if (m_Options.Coerce && json.IsString() && TryParse(json.AsString(), number)) return number;
        if (!json.IsNumber() && !json.IsString()) FailKind(json, "a number");
        return json.AsDouble();
    }

    void ReadText(const Json& json, std::string& text) const {
        if (json.IsString()) {
            text = json.AsString();
        } else if (m_Options.Coerce && (json.IsNumber() || json.IsBool())) {
            text = json.Dump();
        } else {
            FailKind(json, "a text");
        }
    }

    int64_t ReadEnum(const Json& json, const Type& type) const {
        // A number is taken without a look at the enumerators; `SetInteger` checks its range
        // afterwards.
        if (json.IsNumber()) return json.AsInt64();
        if (!json.IsString()) FailKind(json, "a " + type.Name());
        int64_t number = 0;
        if (TryParseEnum(type, json.AsString(), m_Options.LooseKeys, number)) return number;
        Fail(fmt::format("'{}' is not a {}", json.AsString(), type.Name()));
    }

    static void SetInteger(const Value& value, int64_t number) {
        if (!value.TrySetInteger(number)) Fail(fmt::format("{} is out of range", number));
    }

    void ReadItems(const Json& json, const Value& list) const {
        if (!json.IsArray()) FailKind(json, "a list");
        const bool isSet = list.GetType().Kind() == TypeKind::Set;
        if (list.GetType().Operations().Resize) list.Clear();
        if (!isSet) list.Resize(json.Size());
        for (size_t i = 0; i < json.Size(); ++i) {
            const auto read = [&] {
                if (!isSet) return Read(json.Items()[i], list.Item(i));
                // A set's item is read into a box and inserted once complete, since its value
                // decides its place. If that read throws, nothing is inserted.
                const BoxedValue key(list.GetType().KeyType());
                Read(json.Items()[i], key);
                list.Insert(key);
            };
            Step(read, [i] { return fmt::format("[{}]", i); });
        }
    }

    void ReadMap(const Json& json, const Value& map) const {
        if (!json.IsObject()) FailKind(json, "an object");
        map.Clear();
        const BoxedValue key(map.GetType().KeyType());
        // Member names are text, so `Coerce` lets "12" become an integer key. `Report` is not
        // passed on: a bad key throws, and the member's own step handles it, with the value left
        // unread.
        const ReadOptions keyOptions{.LooseKeys = m_Options.LooseKeys, .Coerce = true, .Resolve = m_Options.Resolve};
        for (const Json::Member& member : json.Members()) {
            const auto read = [&] {
                Reader(keyOptions).Read(member.first, key);
                // `Insert` runs before the value is read, so with `Report` a value that fails
                // still leaves its key in the map.
                Read(member.second, map.Insert(key));
            };
            Step(read, [&] { return member.first; });
        }
    }

    Ref<Object> ReadInline(const Json& json, const Type& declared) const {
        const Type* type = &declared;
        const Json* body = &json;
        if (const Json* tag = json.Find(TypeKey)) {
            type = &FindSubclass(tag->AsString(), declared);
        } else if (m_Options.LooseKeys && json.IsObject() && json.Size() == 1) {
            const auto& [key, content] = json.Members().front();
            // A lone member may name the type, as in `{"Circle": {...}}`. For a class that can be
            // created, a field of that name comes first, and an unknown name is left to be read as
            // a field. For a class that cannot be created, the name has to be a type, and
            // `FindSubclass` throws if it is not.
            const bool namesField = declared.CanCreate() && FindField(declared.Fields(), key, 0, true) >= 0;
            if (!namesField && (!declared.CanCreate() || TypeTable::Find(key, declared))) {
                type = &FindSubclass(key, declared);
                body = &content;
            }
        }
        const Ref<Object> object = type->Create();
        Read(*body, Value::Of(*object));
        return object;
    }

    static const Type& FindSubclass(const std::string& name, const Type& declared) {
        if (const Type* type = TypeTable::Find(name, declared)) return *type;
        Fail(TypeTable::Find(name) ? fmt::format("{} is not a {}", name, declared.Name())
                                   : fmt::format("unknown type '{}'", name));
    }

    void ReadRecord(const Json& json, const Value& record) const {
        // The field mark applies to JSON that is not an object and goes before a shorthand
        // function; an object skips the mark but still passes through `Expand`.
        const auto* shorthand = json.IsObject() ? nullptr : record.GetType().FindInheritedMark<FieldShorthand>();
        if (shorthand) {
            ReadShorthandField(json, shorthand->Key, record);
        } else if (const auto expand = FindShorthand(record.GetType())) {
            ReadFields(expand(json), record);
        } else {
            ReadFields(json, record);
        }
        // Runs after the fields, which it may build upon. With `Report`, faults inside a field's
        // step do not prevent it, so the callback can meet fields that were not read.
        if (auto* callbacks = record.TryAs<ISerializationCallbacks>()) {
            callbacks->OnAfterDeserialize();
        } else if (const auto* fill = record.GetType().FindInheritedMark<AfterFill>()) {
            fill->Call(record.Data());
        }
    }

    void ReadFields(const Json& json, const Value& record) const {
        const Type& type = record.GetType();
        if (!json.IsObject()) FailKind(json, "an object for " + type.Name());
        if (type.Kind() == TypeKind::Struct && !type.IsRegistered()) Fail(type.FullName() + " is not registered");

        const auto& fields = type.Fields();
        size_t next = 0;
        // Counts the leading fields met in their own order, so that those need no search for
        // absence. With fields A, B, C and members A, C it stops at 1, and the loop below starts
        // at B, which fails unless it may be absent; C is then looked up and found.
        size_t inOrder = 0;
        for (const Json::Member& member : json.Members()) {
            const int index = FindField(fields, member.first, next, m_Options.LooseKeys);
            if (index < 0 || fields[index]->HasMark<NotWritten>()) {
                if (m_Options.AllowUnknown || member.first == TypeKey) continue;
                // Thrown outside this member's step, so the rest of the record is not read; with
                // `Report`, an enclosing step reports it.
                throw SerializationException(member.first, type.Name() + " has no such field");
            }
            if (static_cast<size_t>(index) == inOrder) ++inOrder;
            next = index + 1;
            Step([&] { Read(member.second, fields[index]->Of(record)); }, [&] { return member.first; });
        }
        for (size_t i = inOrder; i < fields.size(); ++i) RequirePresence(json, fields, i);
    }

    /// As `ReadFields` reads an object whose one member is the value under that key.
    void ReadShorthandField(const Json& json, std::string_view key, const Value& record) const {
        const Type& type = record.GetType();
        const auto& fields = type.Fields();
        const int index = FindField(fields, key, 0, false);
        if (index < 0) Fail(fmt::format("{} has no field {} for its shorthand", type.Name(), key));
        const Value field = fields[index]->Of(record);
        const TypeKind kind = field.GetType().Kind();
        const bool onlyItem = (kind == TypeKind::List || kind == TypeKind::Set) && !json.IsArray();
        // A lone item is wrapped in a list so that `ReadItems` accepts it: 5 is read as [5].
        // `list` has to outlive the `Step` below, as `value` may refer to it.
        const Json list = onlyItem ? Json::Array({json}) : Json();
        const Json& value = onlyItem ? list : json;
        Step([&] { Read(value, field); }, [&] { return std::string(key); });
        // The other fields count as absent, just as if an object had named the one field.
        for (size_t i = 0; i < fields.size(); ++i) {
            if (MayBeAbsent(*fields[i]) || FindField(fields, key, i, m_Options.LooseKeys) == static_cast<int>(i))
                continue;
            throw SerializationException(fields[i]->JsonKey(), "is missing");
        }
    }

    bool MayBeAbsent(const Field& field) const {
        const bool optional = m_Options.AllowAbsent || field.HasMark<NotWritten>() || field.HasMark<OmitWhenEmpty>();
        // `Required` overrules the options and the other marks.
        return optional && !field.HasMark<Required>();
    }

    void RequirePresence(const Json& json, const std::vector<const Field*>& fields, size_t index) const {
        const Field& field = *fields[index];
        if (MayBeAbsent(field)) return;
        const bool present = std::ranges::any_of(json.Members(), [&](const Json::Member& member) {
            // Passing `index` as the expected place lets a base's field with the same key as a
            // subclass's count as present.
            return FindField(fields, member.first, index, m_Options.LooseKeys) == static_cast<int>(index);
        });
        if (!present) throw SerializationException(field.JsonKey(), "is missing");
    }

    void ReportAtPath(std::string_view below, const std::string& problem) const {
        std::vector<const PathStep*> steps;
        // The chain runs from the innermost step outwards, so it is collected first and then
        // joined in reverse.
        for (const PathStep* step = m_Path; step; step = step->Above) steps.push_back(step);
        std::string path;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            path = JoinPath(path, (*step)->Describe((*step)->Describer));
        }
        m_Options.Report(SerializationException(JoinPath(path, below), problem));
    }

    const ReadOptions& m_Options;
    /// One step down, described only when a fault is reported: a launch to the hub reads some 40,000 list items and
    /// more fields, and writing out each one's step beforehand cost it 4% of its instructions. The step and its
    /// `Describer` live in the frame of the `Step` call that takes it, so that a read allocates nothing for its path.
    struct PathStep {
        const void* Describer;
        std::string (*Describe)(const void* describer);
        const PathStep* Above;
    };

    /// The last of the steps down to what is being read, while faults are reported.
    mutable const PathStep* m_Path = nullptr;
};

} // namespace

// The base is initialised before the members, so the message is joined before `path` and `problem`
// are moved from.
SerializationException::SerializationException(std::string path, std::string problem)
    : Exception(path.empty() ? problem : path + ": " + problem),
      m_Path(std::move(path)),
      m_Problem(std::move(problem)) {}

// A fault outside any step, such as a wrong kind at the root, is thrown even when `Report` is set.
// Another `Exception` is turned into a `SerializationException` with no path, while one that
// already is of that type passes through with its path intact.
void ReadJson(const Json& json, const Value& value, const ReadOptions& options) {
    try {
        Reader(options).Read(json, value);
    } catch (const SerializationException&) {
        throw;
    } catch (const Exception& error) {
        Fail(error.what());
    }
}

Ref<Object> ReadObject(const Json& json, const Type& type, const ReadOptions& options) {
    try {
        return Reader(options).ReadTarget(json, type);
    } catch (const SerializationException&) {
        throw;
    } catch (const Exception& error) {
        Fail(error.what());
    }
}

} // namespace engine
