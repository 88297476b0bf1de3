/*
 * Writes registered values as JSON. `WriteJson` starts a `Writer`, whose `Write` uses a type's own
 * JSON form if it has one and otherwise goes by its kind, coming back for items, map values and
 * fields. References lead either to the target's fields written inline or to what `NameReference`
 * returns. A flag for writing enumerations by name is passed down, and a depth count stops objects
 * that contain themselves.
 */
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

namespace engine {

namespace {

bool IsEmptyValue(const Value& value) {
    switch (value.GetType().Kind()) {
        case TypeKind::Text: return value.As<std::string>().empty();
        case TypeKind::Reference: return !value.GetTarget();
        // For a type without `Count` this is false, so a number that is 0 does not pass for empty.
        default: return value.GetType().Operations().Count && value.Count() == 0;
    }
}

class Writer {
public:
    explicit Writer(const WriteOptions& options) : m_Options(options) {}

    Json Write(const Value& value, bool enumsByName) {
        const Type& type = value.GetType();
        if (type.Operations().ToJson) return type.Operations().ToJson(value.Data());
        switch (type.Kind()) {
            case TypeKind::Bool: return value.As<bool>();
            case TypeKind::Integer: return value.GetInteger();
            // Passed on as a float: widened to a double, 0.1f would be 0.10000000149011612.
            case TypeKind::Float: return type == TypeOf<float>() ? Json(value.As<float>()) : Json(value.GetNumber());
            case TypeKind::Text: return value.As<std::string>();
            case TypeKind::Enum:
                return enumsByName ? Json(EnumName(type, value.GetInteger())) : Json(value.GetInteger());
            case TypeKind::Struct: return WriteRecord(value, false);
            case TypeKind::Class: return WriteRecord(value, m_Options.Tags == TypeTags::All);
            case TypeKind::Reference: return WriteReference(value);
            case TypeKind::Optional: return value.Count() ? Write(value.Item(0), enumsByName) : Json();
            case TypeKind::List:
            case TypeKind::Set: return WriteItems(value, enumsByName);
            case TypeKind::Map: return WriteMap(value, enumsByName);
        }
        return {};
    }

private:
    Json WriteItems(const Value& value, bool enumsByName) {
        Json items = Json::Array();
        if (value.GetType().Kind() == TypeKind::Set) {
            value.ForEach([&](const Value& key, const Value&) { items.Append(Write(key, enumsByName)); });
        } else {
            for (size_t i = 0; i < value.Count(); ++i) items.Append(Write(value.Item(i), enumsByName));
        }
        return items;
    }

    Json WriteMap(const Value& map, bool enumsByName) {
        Json object = Json::Object();
        map.ForEach([&](const Value& key, const Value& item) {
            // A key becomes a member name, which must be text. Enumerations go by name whatever
            // the flag says, and other keys are dumped, so the integer 12 becomes "12".
            const Json name = Write(key, true);
            object.Members().emplace_back(name.IsString() ? name.AsString() : name.Dump(), Write(item, enumsByName));
        });
        return object;
    }

    Json WriteReference(const Value& reference) {
        const Ref<Object> target = reference.GetTarget();
        if (!target) return {};
        const Type& type = target->GetType();
        // Weak references and `ByReference` types are never written inline, and come out as null
        // when `NameReference` is not set.
        if (reference.GetType().Operations().Weak || type.FindInheritedMark<ByReference>()) {
            return m_Options.NameReference ? m_Options.NameReference(target) : Json();
        }
        // A reader can make the object from the declared type alone, unless the target is of
        // another class.
        const bool needsTag = m_Options.Tags == TypeTags::WhereNeeded && type != reference.GetType().Element();
        return needsTag ? WriteRecord(Value::Of(*target), true) : Write(Value::Of(*target), m_Options.EnumsByName);
    }

    Json WriteRecord(const Value& record, bool tagged) {
        const Type& type = record.GetType();
        if (type.Kind() == TypeKind::Struct && !type.IsRegistered()) {
            throw SerializationException("", type.FullName() + " is not registered");
        }
        // A cycle of inline objects would recurse without end. The throw leaves `m_Depth` raised,
        // which has no effect, since the `Writer` lives for one `WriteJson` call.
        if (++m_Depth > Json::MaxDepth) throw SerializationException("", type.FullName() + " contains itself");
        if (auto* callbacks = record.TryAs<ISerializationCallbacks>()) callbacks->OnBeforeSerialize();

        Json object = Json::Object();
        if (tagged) object.Set("$type", type.FullName());
        for (const Field* field : type.Fields()) {
            const Value value = field->Of(record);
            if (IsOmitted(*field, value)) continue;
            // `WrittenByName` covers what the field holds, down through lists and maps, but a
            // nested record decides again for its own fields.
            const bool enumsByName = m_Options.EnumsByName || field->HasMark<WrittenByName>();
            object.Members().emplace_back(field->JsonKey(), Write(value, enumsByName));
        }
        --m_Depth;
        return object;
    }

    bool IsOmitted(const Field& field, const Value& value) const {
        return field.HasMark<NotWritten>() || (m_Options.OmitMark && field.FindMark(*m_Options.OmitMark)) ||
               (field.HasMark<OmitWhenEmpty>() && IsEmptyValue(value));
    }

    const WriteOptions& m_Options;
    int m_Depth = 0;
};

} // namespace

Json WriteJson(const Value& value, const WriteOptions& options) {
    return Writer(options).Write(value, options.EnumsByName);
}

} // namespace engine

// A field of this type keeps whatever JSON it is given.
QUOR_REGISTER(engine::Json) {
    // `JsonForm` makes the functions anew from their types with `Write{}` and `Read{}`, so this
    // lambda must not capture anything.
    const auto same = [](const engine::Json& json) { return json; };
    type.JsonForm<engine::Json>(same, same);
}
