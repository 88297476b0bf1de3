// The JSON forms of the engine's value types. They are short, because content is written by hand.

#include "engine/base/curve.h"
#include "engine/base/date_time.h"
#include "engine/base/guid.h"
#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

[[noreturn]] void Refuse(std::string_view wanted, const Json& json) {
    // Only the first 60 characters of the JSON are quoted, so a long list does not swell the
    // message.
    throw JsonException(Concat("expected ", wanted, ", found ", Utf8Substring(json.Dump(), 0, 60)));
}

template <class T>
T ReadNumber(const Json& json) {
    if constexpr (std::is_integral_v<T>) {
        // The message names 32 bits, so it is right only while `T` is an integer of that width.
        if (!std::in_range<T>(json.AsInt64())) Refuse("a 32-bit integer", json);
        return static_cast<T>(json.AsInt64());
    } else {
        return static_cast<T>(json.AsDouble());
    }
}

bool IsListOf(const Json& json, size_t count) {
    return json.IsArray() && json.Size() == count;
}

template <class V>
Json WriteVector(const V& vector) {
    Json list = Json::Array();
    for (int i = 0; i < V::length(); ++i) list.Append(vector[i]);
    return list;
}

/// `[1, 2]` or `{"x": 1, "y": 2}`.
template <class V>
V ReadVector(const Json& json) {
    // Holds for lists and objects alike, and keeps the indexing below within a list. An object
    // with the right count but other names gets past here, and `At` then has to look up a member
    // that is not there.
    if (json.Size() != static_cast<size_t>(V::length())) Refuse(Concat(V::length(), " numbers"), json);
    V vector;
    for (int i = 0; i < V::length(); ++i) {
        // Takes one letter as the member name: index 2 gives "z".
        const Json& item = json.IsArray() ? json.Items()[i] : json.At(std::string_view("xyzw").substr(i, 1));
        vector[i] = ReadNumber<typename V::value_type>(item);
    }
    return vector;
}

// Gives a vector type its name and a JSON form made from `WriteVector` and `ReadVector`; the
// length and number type come from `V` itself.
template <class V>
void DescribeVector(TypeBuilder& type, std::string_view name) {
    type.Named(name).JsonForm<V>([](const V& vector) { return WriteVector(vector); },
                                 [](const Json& json) { return ReadVector<V>(json); });
}

/// `[x, y, z, w]`, or three Euler angles.
Quaternion ReadQuaternion(const Json& json) {
    // The number of parts alone tells the two forms apart.
    if (json.Size() == 3) return Euler(ReadVector<Vector3>(json));
    const auto parts = ReadVector<Vector4>(json);
    // The constructor takes `w` first while the JSON has it last: `[0, 0, 0, 1]` becomes `{1, 0,
    // 0, 0}`.
    return {parts.w, parts.x, parts.y, parts.z};
}

Json WriteColor(const Color& color) {
    const auto [r, g, b, a] = color.ToBytes();
    // The hex form is used only when going through bytes gives the same colour back. A red of 0.5
    // lies between 127/255 and 128/255, so that colour is written as four numbers.
    if (Color::FromBytes(r, g, b, a) != color) return WriteVector(Vector4(color.r, color.g, color.b, color.a));
    // Full alpha is left out, so opaque red is "#ff0000".
    return "#" + ToLower(a == 255 ? color.ToHexRgb() : color.ToHexRgba());
}

Color ReadColor(const Json& json) {
    if (IsListOf(json, 3) || IsListOf(json, 4)) {
        // Three numbers mean an opaque colour. Lists of other lengths drop to the string test
        // below and are refused.
        const auto parts = json.Size() == 3 ? Vector4(ReadVector<Vector3>(json), 1) : ReadVector<Vector4>(json);
        return {parts.x, parts.y, parts.z, parts.w};
    }
    Color color;
    if (!json.IsString() || !Color::TryParse(json.AsString(), color)) Refuse("a colour such as \"#rrggbb\"", json);
    return color;
}

float ReadKeyTime(const Json& json) {
    const auto time = ReadNumber<float>(json);
    // Tested after narrowing, since a number such as 1e39 is finite as a double but too large for
    // a float. A NaN would also defeat the order check in `ReadKeys`, as it compares false with
    // everything.
    if (!std::isfinite(time)) Refuse("a finite time", json);
    return time;
}

float SlopeBetween(const Keyframe& from, const Keyframe& to) {
    // Two keys may share a time, to make a step; the slope is then 0 rather than a division by
    // zero. From (0, 0) to (2, 1) it is 0.5.
    return to.Time == from.Time ? 0 : (to.Value - from.Value) / (to.Time - from.Time);
}

/// `[time, value]` points straight at its neighbours; `[time, value, slope]` and `[time, value, in, out]` say more.
Curve ReadKeys(const Json& list) {
    // Times and values are all read first, because a slope needs the key after it as well as the
    // one before.
    std::vector<Keyframe> keys;
    for (const Json& key : list.Items()) {
        if (!key.IsArray() || key.Size() < 2 || key.Size() > 4) Refuse("a key such as [time, value]", key);
        keys.push_back({ReadKeyTime(key.Items()[0]), ReadNumber<float>(key.Items()[1])});
    }
    // Equal times pass. The check also means that the slopes below never divide by a negative
    // span.
    if (!std::ranges::is_sorted(keys, {}, &Keyframe::Time)) Refuse("keys in order of time", list);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Each item of the list gave exactly one key, so the same index fits both.
        const std::vector<Json>& numbers = list.Items()[i].Items();
        if (numbers.size() > 2) {
            keys[i].InTangent = ReadNumber<float>(numbers[2]);
            // With three numbers the last is `numbers[2]` again, so one slope serves both sides;
            // with four it is the separate outgoing slope.
            keys[i].OutTangent = ReadNumber<float>(numbers.back());
            continue;
        }
        // For `[[0, 0], [1, 2], [3, 2]]` the middle key gets 2 coming in and 0 going out. The
        // outer sides of the first and last keys have no neighbour and keep the defaults of
        // `Keyframe`.
        if (i > 0) keys[i].InTangent = SlopeBetween(keys[i - 1], keys[i]);
        if (i + 1 < keys.size()) keys[i].OutTangent = SlopeBetween(keys[i], keys[i + 1]);
    }
    return Curve(std::move(keys));
}

CurveWrap ReadWrap(const Json& json) {
    CurveWrap wrap{};
    // The message lists the names by hand, so it must be kept in step with the `QUOR_ENUM` line
    // for `CurveWrap`.
    if (!TryParseEnum(json.AsString(), true, wrap)) Refuse("Clamp, Loop or PingPong", json);
    return wrap;
}

/// The name of an ease, a constant, or a list of keys.
Curve ReadShape(const Json& json) {
    // Arrays go straight to `ReadKeys`, which reports its own errors; the refusal below covers
    // what is no array, number or known name.
    if (json.IsArray()) return ReadKeys(json);
    if (json.IsNumber()) return Curve::Constant(0, 1, ReadNumber<float>(json));
    Curve curve;
    if (!json.IsString() || !Curve::TryFromName(json.AsString(), curve)) Refuse("an ease or a list of keys", json);
    return curve;
}

Curve ReadCurve(const Json& json) {
    if (!json.IsObject()) return ReadShape(json);
    // `keys` takes any form that `ReadShape` does, so a named ease can have wraps too. It is read
    // first because the wraps are set on the finished curve.
    Curve curve = ReadShape(json.At("keys"));
    for (const auto& [key, value] : json.Members()) {
        if (key == "before") {
            curve.PreWrap = ReadWrap(value);
        } else if (key == "after") {
            curve.PostWrap = ReadWrap(value);
        } else if (key != "keys") {
            // An unknown member is refused, so a misspelt name is reported instead of being
            // ignored.
            Refuse("keys, before or after", key);
        }
    }
    return curve;
}

Json WriteCurve(const Curve& curve) {
    Json keys = Json::Array();
    for (const Keyframe& key : curve.Keys()) {
        // Both tangents are written even where the reader could work them out, so that slopes set
        // by hand survive.
        keys.Append(WriteVector(Vector4(key.Time, key.Value, key.InTangent, key.OutTangent)));
    }
    // A bare list has no room for wraps, so it is used only when both are `Clamp`.
    if (curve.PreWrap == CurveWrap::Clamp && curve.PostWrap == CurveWrap::Clamp) return keys;
    return Json::Object({{"keys", keys}, {"before", EnumName(curve.PreWrap)}, {"after", EnumName(curve.PostWrap)}});
}

/// A list of `[time, colour]`, or of colours to spread evenly.
Gradient ReadGradient(const Json& json) {
    std::vector<GradientKey> keys;
    for (const Json& key : json.Items()) {
        // A colour list has three or four numbers, so a list of two can only be a time and a
        // colour.
        if (IsListOf(key, 2)) {
            keys.push_back({ReadKeyTime(key.Items()[0]), ReadColor(key.Items()[1])});
        } else {
            // `keys.size()` is the position of the current item, as each item adds one key. Three
            // colours land at 0, 0.5 and 1. Timed keys in the same list count as positions too.
            keys.push_back({InverseLerp(0, json.Size() - 1.0f, keys.size()), ReadColor(key)});
        }
    }
    return Gradient(std::move(keys));
}

Json WriteGradient(const Gradient& gradient) {
    Json keys = Json::Array();
    // Times are written out each time, even for evenly spread colours, which gives the two-item
    // form that `ReadGradient` knows by its length.
    for (const GradientKey& key : gradient.Keys()) keys.Append(Json::Array({key.Time, WriteColor(key.Value)}));
    return keys;
}

// Shared by the types whose JSON is a single string. `T` needs a default constructor and a static
// `TryParse`; `wanted` completes the error message.
template <class T>
T ReadText(const Json& json, std::string_view wanted) {
    T value;
    if (!json.IsString() || !T::TryParse(json.AsString(), value)) Refuse(wanted, json);
    return value;
}

} // namespace
} // namespace engine

using engine::Json;

QUOR_ENUM(engine::CurveWrap, Clamp, Loop, PingPong);
QUOR_ENUM(engine::DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

QUOR_REGISTER(Vector2) {
    engine::DescribeVector<Self>(type, "Vector2");
}

QUOR_REGISTER(Vector3) {
    engine::DescribeVector<Self>(type, "Vector3");
}

QUOR_REGISTER(Vector4) {
    engine::DescribeVector<Self>(type, "Vector4");
}

QUOR_REGISTER(Vector2Int) {
    engine::DescribeVector<Self>(type, "Vector2Int");
}

QUOR_REGISTER(Vector3Int) {
    engine::DescribeVector<Self>(type, "Vector3Int");
}

QUOR_REGISTER(Quaternion) {
    // Writes `w` last, the order that `ReadQuaternion` expects.
    type.Named("Quaternion")
        .JsonForm<Self>([](const Self& q) { return engine::WriteVector(Vector4(q.x, q.y, q.z, q.w)); },
                        [](const Json& json) { return engine::ReadQuaternion(json); });
}

QUOR_REGISTER(Rect) {
    // Position, then size: a rectangle at (1, 2), 3 wide and 4 high, is `[1, 2, 3, 4]`.
    type.JsonForm<Self>([](const Self& rect) { return engine::WriteVector(Vector4(rect.Position(), rect.Size())); },
                        [](const Json& json) {
                            const auto parts = engine::ReadVector<Vector4>(json);
                            return Rect(parts.x, parts.y, parts.z, parts.w);
                        });
}

QUOR_REGISTER(engine::Bounds) {
    // Has no short form of its own; it is described by its fields instead.
    QUOR_FIELDS(Center, Extents);
}

QUOR_REGISTER(Color) {
    type.JsonForm<Self>([](const Self& color) { return engine::WriteColor(color); },
                        [](const Json& json) { return engine::ReadColor(json); });
}

QUOR_REGISTER(engine::Curve) {
    type.JsonForm<Self>([](const Self& curve) { return engine::WriteCurve(curve); },
                        [](const Json& json) { return engine::ReadCurve(json); });
}

QUOR_REGISTER(engine::Gradient) {
    type.JsonForm<Self>([](const Self& gradient) { return engine::WriteGradient(gradient); },
                        [](const Json& json) { return engine::ReadGradient(json); });
}

QUOR_REGISTER(DateTime) {
    type.JsonForm<Self>(
        [](Self time) {
            // The shorter format has no place for parts of a second, so a time that has any is
            // written with "o" to keep them.
            return Json(time.ToString(time.Ticks() % TimeSpan::TicksPerSecond ? "o" : "yyyy-MM-ddTHH:mm:ssZ"));
        },
        [](const Json& json) { return engine::ReadText<Self>(json, "a date and time"); });
}

QUOR_REGISTER(TimeSpan) {
    type.JsonForm<Self>(
        [](Self span) { return Json(span.ToString()); },
        [](const Json& json) { return engine::ReadText<Self>(json, "a time span such as \"1.12:30:00\""); });
}

QUOR_REGISTER(engine::Guid) {
    type.JsonForm<Self>([](const Self& guid) { return Json(guid.ToString()); },
                        [](const Json& json) { return engine::ReadText<Self>(json, "a GUID"); });
}

QUOR_REGISTER(engine::RandomState) {
    QUOR_FIELDS(Words);
}
