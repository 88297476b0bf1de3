/*
 * Rewrites the short notation for a rectangle into the plain fields it stands for, before they are
 * read. Position and size are taken out first, because a named anchor stretches only on an axis
 * without a size. Then the anchors and the pivot are settled, the margins are worked into position
 * and size, and the results are set as ordinary fields. The shorthand keys are removed along the
 * way, while other members pass through untouched. Paddings have a shorthand of their own, which
 * margins share.
 */
#include "engine/ui/rect_shorthand.h"

#include <array>
#include <optional>

#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/ui/padding.h"

namespace engine {

namespace {

// The point of an axis serves as its anchor and its pivot alike: 0 is left or bottom, 1 is right
// or top.
struct Preset {
    std::string_view Name;
    /// An axis with no point stretches, unless it is given a size.
    std::array<std::optional<float>, 2> Point;
};

constexpr std::array Presets{
    Preset{"fill", {}},
    Preset{"center", {0.5f, 0.5f}},
    Preset{"left", {0.0f, std::nullopt}},
    Preset{"right", {1.0f, std::nullopt}},
    Preset{"top", {std::nullopt, 1.0f}},
    Preset{"bottom", {std::nullopt, 0.0f}},
    Preset{"top-left", {0.0f, 1.0f}},
    Preset{"top-right", {1.0f, 1.0f}},
    Preset{"bottom-left", {0.0f, 0.0f}},
    Preset{"bottom-right", {1.0f, 0.0f}},
};

// These names are both the keys that are taken in and the fields that are written out at the end.
constexpr std::array PositionKeys{"X", "Y"};
constexpr std::array SizeKeys{"Width", "Height"};

using OptionalPair = std::array<std::optional<float>, 2>;

struct Anchoring {
    Vector2 Min{0.5f, 0.5f};
    Vector2 Max{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
};

float NumberOf(const Json& json) {
    return static_cast<float>(json.AsDouble());
}

/// What it writes is read back into floats at once, which a double made from a float gives back exactly: a float's
/// `Json` would look for its shortest text first.
Json NumberJson(float number) {
    return static_cast<double>(number);
}

Json ToArray(Vector2 vector) {
    return Json::Array({NumberJson(vector.x), NumberJson(vector.y)});
}

/// Removes a member, whatever its case, and gives its value.
std::optional<Json> Take(Json& object, std::string_view key) {
    auto& members = object.Members();
    const auto found =
        std::ranges::find_if(members, [key](auto& member) { return EqualsIgnoreCase(member.first, key); });
    if (found == members.end()) return std::nullopt;
    // Moved out before the erase, which destroys the member.
    Json value = std::move(found->second);
    members.erase(found);
    return value;
}

/// From two numbers, or one for both.
Vector2 PairOf(const Json& json) {
    if (json.IsNumber()) return Vector2(NumberOf(json));
    if (!json.IsArray() || json.Size() != 2) throw FormatException("expected one or two numbers, not " + json.Dump());
    return {NumberOf(json.Items()[0]), NumberOf(json.Items()[1])};
}

OptionalPair TakePair(Json& object, std::string_view both, const std::array<const char*, 2>& single) {
    OptionalPair pair;
    if (const auto json = Take(object, both)) pair = {PairOf(*json).x, PairOf(*json).y};
    for (size_t axis = 0; axis < 2; ++axis) {
        // A single key wins over the pair: a size of [100, 50] with a Width of 80 gives 80 by 50.
        // An axis that is given nowhere stays empty, which is not the same as 0.
        if (const auto json = Take(object, single[axis])) pair[axis] = NumberOf(*json);
    }
    return pair;
}

Anchoring NamedAnchoring(const std::string& name, const OptionalPair& size) {
    const auto preset = std::ranges::find(Presets, name, &Preset::Name);
    if (preset == Presets.end()) throw FormatException("unknown anchor \"" + name + "\"");
    Anchoring anchoring;
    for (int axis = 0; axis < 2; ++axis) {
        const std::optional<float> point = preset->Point[axis];
        // "left" without a size pins x to 0 and stretches y from 0 to 1. Given a Height, it pins y
        // to 0.5 instead, so the height counts from a single point.
        const bool stretches = !point && !size[axis];
        anchoring.Pivot[axis] = point.value_or(0.5f);
        anchoring.Min[axis] = stretches ? 0 : anchoring.Pivot[axis];
        anchoring.Max[axis] = stretches ? 1 : anchoring.Pivot[axis];
    }
    return anchoring;
}

Anchoring AnchoringOf(const Json& json, const OptionalPair& size) {
    if (json.IsString()) return NamedAnchoring(json.AsString(), size);
    // One or two numbers give a single point for both anchors. The pivot stays in the centre here,
    // unlike with a name.
    if (!json.IsArray() || json.Size() != 4) return {PairOf(json), PairOf(json)};
    const std::vector<Json>& items = json.Items();
    // The four numbers are the lower left corner, then the upper right one.
    return {{NumberOf(items[0]), NumberOf(items[1])}, {NumberOf(items[2]), NumberOf(items[3])}};
}

/// Margins shrink an axis that stretches, and move the rectangle away from an edge that it is pinned to.
void ApplyMargins(const Anchoring& anchoring, const Padding& margins, OptionalPair& position, OptionalPair& size) {
    const Vector2 low{margins.Left, margins.Bottom};
    const Vector2 high{margins.Right, margins.Top};
    for (int axis = 0; axis < 2; ++axis) {
        float shift = 0;
        if (anchoring.Min[axis] != anchoring.Max[axis]) {
            const float total = low[axis] + high[axis];
            // On a stretched axis the size is the difference from the anchored span, so margins
            // make it negative.
            size[axis] = size[axis].value_or(0) - total;
            // Makes up for the pivot. Margins of 10 and 30 with a centred pivot give a size of -40
            // and a shift of 10 - 20 = -10, which leaves 10 free at the low edge and 30 at the
            // high one.
            shift = low[axis] - total * anchoring.Pivot[axis];
        } else if (anchoring.Min[axis] == 0) {
            shift = low[axis];
        } else if (anchoring.Min[axis] == 1) {
            shift = -high[axis];
        }
        // Gives the position a value on both axes, so X and Y are written out whenever there is an
        // anchor or a margin.
        position[axis] = position[axis].value_or(0) + shift;
    }
}

Json ExpandPadding(const Json& json) {
    if (json.IsObject()) return json;
    if (json.IsArray() && json.Size() == 4) {
        const std::vector<Json>& sides = json.Items();
        return Json::Object({{"Left", sides[0]}, {"Bottom", sides[1]}, {"Right", sides[2]}, {"Top", sides[3]}});
    }
    // Two numbers are the horizontal and the vertical sides: [8, 4] gives 8 left and right, 4 at
    // the bottom and top. A single number goes to all four.
    const Vector2 pair = PairOf(json);
    return Json::Object({{"Left", NumberJson(pair.x)},
                         {"Bottom", NumberJson(pair.y)},
                         {"Right", NumberJson(pair.x)},
                         {"Top", NumberJson(pair.y)}});
}

} // namespace

Json ExpandRectShorthand(const Json& json) {
    // A bare string is short for an object with just that anchor.
    if (json.IsString()) return ExpandRectShorthand(Json::Object({{"anchor", json}}));
    if (!json.IsObject()) return json;

    // Works on a copy, since taking a shorthand key removes it.
    Json fields = json;
    OptionalPair position = TakePair(fields, "pos", PositionKeys);
    OptionalPair size = TakePair(fields, "size", SizeKeys);
    const std::optional<Json> anchor = Take(fields, "anchor");
    const std::optional<Json> margin = Take(fields, "margin");
    // With neither of the two, the anchors are not written, and a "pivot" stays among the fields
    // as it was.
    if (anchor || margin) {
        // A margin alone implies "fill". So a margin of 10 with no size gives anchors from 0 to 1,
        // a position of 0 and a size of -20 on both axes.
        Anchoring anchoring = AnchoringOf(anchor.value_or("fill"), size);
        // Has to come before the margins, whose shift depends on the pivot.
        if (const auto pivot = Take(fields, "pivot")) anchoring.Pivot = PairOf(*pivot);
        ApplyMargins(anchoring, FromJson<Padding>(margin.value_or(0), ReadOptions::Authored()), position, size);
        fields.Set("m_AnchorMin", ToArray(anchoring.Min));
        fields.Set("m_AnchorMax", ToArray(anchoring.Max));
        fields.Set("m_Pivot", ToArray(anchoring.Pivot));
    }
    for (size_t axis = 0; axis < 2; ++axis) {
        if (position[axis]) fields.Set(PositionKeys[axis], NumberJson(*position[axis]));
        if (size[axis]) fields.Set(SizeKeys[axis], NumberJson(*size[axis]));
    }
    return fields;
}

} // namespace engine

QUOR_REGISTER(engine::Padding) {
    // Lets a padding, and so a margin, be given as one, two or four numbers.
    type.Shorthand(&engine::ExpandPadding);
    QUOR_FIELDS(Left, Bottom, Right, Top);
}
