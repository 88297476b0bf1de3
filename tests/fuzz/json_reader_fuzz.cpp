/*
 * Parses the input as JSON, reads it into a graph of FuzzNode objects under three sets of options,
 * and aborts when a clone of the graph writes other JSON than the graph itself. Input that does
 * not parse ends the run early.
 */
#include "engine/base/color.h"
#include "engine/base/containers.h"
#include "engine/base/curve.h"
#include "engine/base/date_time.h"
#include "engine/base/math.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "fuzz/fuzz_target.h"

namespace {

// The values are separate bits, so a field can also hold both: 1 | 2 = 3.
enum class Shade : uint8_t { Light = 1, Dark = 2 };

/// A field of every kind.
struct FuzzNode : virtual Object {
    bool Flag = false;
    int16_t Small = 0;
    int64_t Large = 0;
    float Number = 0;
    std::string Text;
    Shade Kind = Shade::Light;
    std::optional<Vector3> Place;
    std::array<int, 2> Pair{};
    Color Tint;
    engine::Curve Ease;
    DateTime When;
    OrderedSet<std::string> Tags;
    OrderedMap<int, Ref<FuzzNode>> ByNumber;
    std::vector<Ref<FuzzNode>> Children;
};

// A derived type lets a Ref<FuzzNode> hold more than its declared type, which reading, cloning and
// writing must all cope with.
struct FuzzLeaf : FuzzNode {
    engine::Json Anything;
};

} // namespace

QUOR_FLAG_ENUM(Shade, Light, Dark);

QUOR_REGISTER(FuzzNode) {
    QUOR_FIELDS(Flag, Small, Large, Number, Text, Kind, Place, Pair, Tint, Ease, When, Tags, ByNumber, Children);
}

QUOR_REGISTER(FuzzLeaf) {
    QUOR_FIELDS(Anything);
}

QUOR_FUZZ_INPUT(json_reader)(const uint8_t* data, size_t size) {
    engine::Json json;
    if (!engine::Json::TryParse({reinterpret_cast<const char*>(data), size}, json)) return 0;

    for (const auto& options :
         {engine::ReadOptions{}, engine::ReadOptions::Authored(), engine::ReadOptions::Tolerant()}) {
        Ref<FuzzNode> node;
        try {
            node = engine::FromJson<Ref<FuzzNode>>(json, options);
        } catch (const engine::SerializationException&) {
            // One set of options may refuse what the next accepts, so the loop goes on.
            continue;
        }
        if (node && engine::ToJson(engine::Clone(node)).Dump() != engine::ToJson(node).Dump()) std::abort();
    }
    return 0;
}
