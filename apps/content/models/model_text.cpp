/*
 * Builds a Model from its JSON description: bones at rest, primitive shapes turned into skinned
 * triangles, and clips of keys. ReadModelText runs the passes on one Model that grows as they go.
 * ReadBones has to come first, because ReadPart and ReadClip look up bones by name and use their
 * rest poses. A value of the wrong form ends the reading through Refuse, whose message begins with
 * a path such as parts[2].color. Weight sums and the order of keys are left to Problems, which
 * runs on the finished model.
 */
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "apps/content/models/model.h"
#include "engine/base/color.h"
#include "engine/base/exception.h"

using namespace engine;

namespace models {
namespace {

// Eight sides put 45 degrees between corners. A cylinder then has 32 triangles, 4 for each side.
constexpr int RoundSides = 8;
/// The highest sub-mesh that a part may name.
constexpr float MaxSubMesh = 15;

[[noreturn]] void Refuse(const std::string& where, std::string_view problem) {
    throw FormatException(fmt::format("{}: {}", where, problem));
}

float Number(const Json& json, const std::string& where) {
    if (!json.IsNumber()) Refuse(where, "must be a number");
    return static_cast<float>(json.AsDouble());
}

// A single number fills all three places, so a box of 2 is a cube and a rotation of 90 turns about
// all three axes.
Vector3 Triple(const Json& json, const std::string& where) {
    if (json.IsNumber()) return Vector3(Number(json, where));
    if (!json.IsArray() || json.Size() != 3) Refuse(where, "must be three numbers");
    return {Number(json.Items()[0], where), Number(json.Items()[1], where), Number(json.Items()[2], where)};
}

Vector2 Pair(const Json& json, const std::string& where) {
    if (!json.IsArray() || json.Size() != 2) Refuse(where, "must be two numbers");
    return {Number(json.Items()[0], where), Number(json.Items()[1], where)};
}

// The fallback serves only a key that is absent. One that is present in the wrong form is refused,
// with the key added to the path.
Vector3 TripleOr(const Json& object, std::string_view key, Vector3 fallback, const std::string& where) {
    const Json* value = object.Find(key);
    return value ? Triple(*value, fmt::format("{}.{}", where, key)) : fallback;
}

void RequireObject(const Json& object, const std::string& where) {
    if (!object.IsObject()) Refuse(where, "must be an object");
}

// Catches a misspelt key, which would otherwise pass as an absent one and take its default. It
// also proves that the value is an object before callers look for keys in it.
void RefuseUnknownKeys(const Json& object, std::initializer_list<std::string_view> keys, const std::string& where) {
    RequireObject(object, where);
    for (const auto& [key, value] : object.Members())
        if (std::ranges::find(keys, key) == keys.end()) Refuse(fmt::format("{}.{}", where, key), "is no known key");
}

int FindBone(const Model& model, std::string_view name) {
    for (size_t i = 0; i < model.Bones.size(); ++i)
        if (model.Bones[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Keeps the rule that a parent has a lower index than its child, which rules out loops and lets
// ReadPart build the bone matrices in one pass. If hip comes first and leg names it as parent, hip
// gets index 0 and parent -1, and leg gets index 1 and parent 0.
void ReadBones(const Json& bones, Model& model) {
    RequireObject(bones, "bones");
    for (const auto& [name, bone] : bones.Members()) {
        const std::string where = "bones." + name;
        RefuseUnknownKeys(bone, {"parent", "at", "rotation", "scale"}, where);
        int parent = -1;
        if (const Json* parentName = bone.Find("parent")) {
            if (!parentName->IsString()) Refuse(where + ".parent", "must be the name of a bone");
            // The bone itself joins the list only after this lookup, so it cannot be found as its
            // own parent.
            parent = FindBone(model, parentName->AsString());
            if (parent < 0)
                Refuse(where + ".parent", fmt::format("names no earlier bone \"{}\"", parentName->AsString()));
        }
        model.Bones.push_back({.Name = name,
                               .Parent = parent,
                               .Rest = {TripleOr(bone, "at", {}, where), Euler(TripleOr(bone, "rotation", {}, where)),
                                        TripleOr(bone, "scale", Vector3(1), where)}});
    }
}

/// The corners of one primitive, as triangles in its own space; their winding is set later.
std::vector<std::array<Vector3, 3>> Shape(const Json& part, const std::string& where) {
    std::vector<std::array<Vector3, 3>> triangles;
    const auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
    };
    // An index equal to RoundSides comes back to the angle of index 0, so the callers' i + 1
    // closes the ring without a modulo.
    const auto ring = [](float radius, float y, int i) {
        const float angle = 2 * Pi * static_cast<float>(i) / RoundSides;
        return Vector3(radius * std::cos(angle), y, radius * std::sin(angle));
    };
    if (const Json* box = part.Find("box")) {
        // The source gives full edge lengths: a box of [2, 4, 6] reaches from -1 to 1, -2 to 2 and
        // -3 to 3.
        const Vector3 h = Triple(*box, where + ".box") / 2.0f;
        const auto corner = [&](int x, int y, int z) {
            return Vector3(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z);
        };
        quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0));
        quad(corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1));
        quad(corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1));
        quad(corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1));
        quad(corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1));
        quad(corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1));
    } else if (const Json* cylinder = part.Find("cylinder")) {
        // Radius, then full height: [0.5, 2] stands from y -1 to y 1.
        const Vector2 size = Pair(*cylinder, where + ".cylinder");
        const float h = size.y / 2;
        for (int i = 0; i < RoundSides; ++i) {
            quad(ring(size.x, -h, i), ring(size.x, -h, i + 1), ring(size.x, h, i + 1), ring(size.x, h, i));
            triangles.push_back({Vector3(0, h, 0), ring(size.x, h, i), ring(size.x, h, i + 1)});
            triangles.push_back({Vector3(0, -h, 0), ring(size.x, -h, i), ring(size.x, -h, i + 1)});
        }
    } else if (const Json* cone = part.Find("cone")) {
        const Vector2 size = Pair(*cone, where + ".cone");
        const float h = size.y / 2;
        for (int i = 0; i < RoundSides; ++i) {
            triangles.push_back({Vector3(0, h, 0), ring(size.x, -h, i), ring(size.x, -h, i + 1)});
            triangles.push_back({Vector3(0, -h, 0), ring(size.x, -h, i), ring(size.x, -h, i + 1)});
        }
    } else if (const Json* sphere = part.Find("sphere")) {
        const Vector3 radii = Triple(*sphere, where + ".sphere");
        constexpr int Rings = 4;
        const auto point = [&](int ring, int i) {
            const float polar = Pi * static_cast<float>(ring) / Rings;
            const float angle = 2 * Pi * static_cast<float>(i) / RoundSides;
            return Vector3(std::sin(polar) * std::cos(angle), std::cos(polar), std::sin(polar) * std::sin(angle)) *
                   radii;
        };
        for (int ring = 0; ring < Rings; ++ring) {
            for (int i = 0; i < RoundSides; ++i) {
                // At a pole the corners of a ring fall together and one triangle of each pair
                // shrinks to a line, so it is left out: the first at the top, the second at the
                // bottom. That makes 8 + 16 + 16 + 8 = 48 triangles.
                if (ring > 0) triangles.push_back({point(ring, i), point(ring, i + 1), point(ring + 1, i)});
                if (ring < Rings - 1)
                    triangles.push_back({point(ring, i + 1), point(ring + 1, i + 1), point(ring + 1, i)});
            }
        }
    } else {
        Refuse(where, "needs one of box, cylinder, cone and sphere");
    }
    return triangles;
}

void ReadPart(const Json& part, const std::string& where, Model& model) {
    RefuseUnknownKeys(
        part, {"box", "cylinder", "cone", "sphere", "at", "rotation", "color", "bone", "bones", "submesh"}, where);
    // The part follows its bones by their weights, and sits in the space of the first.
    std::vector<std::pair<int, float>> weights;
    const auto add = [&](const std::string& bone, float weight) {
        const int index = FindBone(model, bone);
        if (index < 0) Refuse(where, fmt::format("names the unknown bone \"{}\"", bone));
        weights.emplace_back(index, weight);
    };
    if (const Json* bone = part.Find("bone")) {
        if (!bone->IsString()) Refuse(where + ".bone", "must be the name of a bone");
        add(bone->AsString(), 1);
    }
    // These weights join the 1 of a single bone key and are not normalised: a bone together with a
    // bones entry of 0.5 sums to 1.5, which Problems then reports.
    if (const Json* bones = part.Find("bones")) {
        RequireObject(*bones, where + ".bones");
        for (const auto& [name, weight] : bones->Members()) add(name, Number(weight, where + ".bones." + name));
    }
    if (weights.empty()) Refuse(where, "needs a bone");
    if (weights.size() > 4) Refuse(where, "follows more than four bones");

    std::vector<Matrix4> rest;
    // A parent's matrix is already in the list when its child needs it, because parents have lower
    // indices.
    for (const Bone& bone : model.Bones)
        rest.push_back(bone.Parent < 0 ? bone.Rest.ToMatrix()
                                       : rest[static_cast<size_t>(bone.Parent)] * bone.Rest.ToMatrix());
    // The part is turned first, then moved, then carried by the rest pose of its first bone. It
    // has no scale of its own, but takes on that of the bones.
    const Matrix4 place =
        rest[static_cast<size_t>(weights.front().first)] *
        TRS(TripleOr(part, "at", {}, where), Euler(TripleOr(part, "rotation", {}, where)), Vector3(1));
    Color color = Color::White;
    if (const Json* text = part.Find("color"); text && (!text->IsString() || !Color::TryParse(text->AsString(), color)))
        Refuse(where + ".color", "must be a colour");

    MeshVertex corner{.Tint = Color32(color)};
    for (size_t i = 0; i < weights.size(); ++i) {
        corner.BoneIndices[i] = static_cast<uint8_t>(weights[i].first);
        corner.BoneWeights[static_cast<int>(i)] = weights[i].second;
    }
    // The part's own origin in the model's space. The winding test measures outwards from it, so a
    // new shape has to surround its origin.
    const Vector3 centre = MultiplyPoint(place, {});
    // A part may go to a sub-mesh of its own, as the cells of a symbol sheet do; the sub-meshes before it may be empty.
    size_t subMesh = 0;
    if (const Json* number = part.Find("submesh")) {
        const float value = Number(*number, where + ".submesh");
        // The cast below would cut off a fraction: 2.5 differs from its floor of 2 and is refused.
        if (value < 0 || value > MaxSubMesh || value != std::floor(value))
            Refuse(where + ".submesh", fmt::format("must be a whole number from 0 to {}", MaxSubMesh));
        subMesh = static_cast<size_t>(value);
    }
    if (model.SubMeshes.size() <= subMesh) model.SubMeshes.resize(subMesh + 1);
    for (std::array<Vector3, 3> triangle : Shape(part, where)) {
        for (Vector3& point : triangle) point = MultiplyPoint(place, point);
        Vector3 facing = Normalized(Cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
        // A triangle without area, as on the sides of a box with an edge of 0, has no direction to
        // face and adds no vertices.
        if (facing == Vector3()) continue;
        // Clockwise seen from outside.
        if (Dot(facing, (triangle[0] + triangle[1] + triangle[2]) / 3.0f - centre) < 0) {
            // For a box of 2 at the origin, the first triangle has the cross product (0, 0, 4) but
            // its middle lies at z -1, so the dot product is -1. Swapping two corners turns the
            // winding round, and the normal is negated to match.
            std::swap(triangle[1], triangle[2]);
            facing = -facing;
        }
        // Corners are not shared between triangles, so that each face keeps its flat normal: a box
        // takes 36 vertices. The index is read before the vertex is added, which makes it the
        // position of that vertex.
        for (const Vector3& point : triangle) {
            corner.Position = point;
            corner.Normal = facing;
            model.SubMeshes[subMesh].push_back(static_cast<uint32_t>(model.Vertices.size()));
            model.Vertices.push_back(corner);
        }
    }
}

// Reads the keys of one channel; convert turns a written value into what the track stores. Times
// are taken in the order given, and an empty list gives a channel without keys.
template <class Key, class Convert>
std::vector<Key> ReadKeys(const Json& keys, const std::string& where, Convert convert) {
    if (!keys.IsArray()) Refuse(where, "must be a list of [time, value]");
    std::vector<Key> read;
    for (const Json& key : keys.Items()) {
        if (!key.IsArray() || key.Size() != 2) Refuse(where, "must be a list of [time, value]");
        read.push_back({Number(key.Items()[0], where), convert(key.Items()[1], where)});
    }
    return read;
}

void ReadClip(const std::string& name, const Json& source, Model& model) {
    const std::string where = "clips." + name;
    RefuseUnknownKeys(source, {"length", "loop", "keys"}, where);
    ModelClip clip{.Name = name};
    // Without a length the clip keeps 0; it is not worked out from the last key.
    if (const Json* length = source.Find("length")) clip.Length = Number(*length, where + ".length");
    if (const Json* loop = source.Find("loop")) clip.Loop = loop->IsBool() && loop->AsBool();
    const Json* keys = source.Find("keys");
    if (!keys) Refuse(where, "has no keys");
    RequireObject(*keys, where + ".keys");
    for (const auto& [boneName, channels] : keys->Members()) {
        const std::string at = fmt::format("{}.keys.{}", where, boneName);
        RefuseUnknownKeys(channels, {"position", "rotation", "scale"}, at);
        const int bone = FindBone(model, boneName);
        if (bone < 0) Refuse(at, "is no bone of the model");
        // Keys are written from the rest pose: positions move from it, rotations turn after it.
        const BoneTransform& rest = model.Bones[static_cast<size_t>(bone)].Rest;
        BoneTrack track{.Bone = boneName};
        // With a rest position of (0, 1, 0), a key of [0.5, [0, 0.2, 0]] is stored as (0, 1.2, 0)
        // at time 0.5.
        if (const Json* list = channels.Find("position"))
            track.Positions = ReadKeys<VectorKey>(
                *list, at + ".position",
                [&](const Json& value, const std::string& w) { return rest.Position + Triple(value, w); });
        if (const Json* list = channels.Find("rotation"))
            track.Rotations = ReadKeys<RotationKey>(
                *list, at + ".rotation",
                [&](const Json& value, const std::string& w) { return rest.Rotation * Euler(Triple(value, w)); });
        // Unlike the other two channels, scale is stored as written: for a bone that rests at
        // scale 2, a key of 1 stores 1, not 2.
        if (const Json* list = channels.Find("scale"))
            track.Scales = ReadKeys<VectorKey>(
                *list, at + ".scale", [&](const Json& value, const std::string& w) { return Triple(value, w); });
        clip.Tracks.push_back(std::move(track));
    }
    model.Clips.push_back(std::move(clip));
}

} // namespace

Model ReadModelText(const Json& source) {
    RefuseUnknownKeys(source, {"material", "controller", "bones", "parts", "clips"}, "model");
    Model model;
    for (const auto& [key, target] : {std::pair{"material", &model.Material}, {"controller", &model.Controller}}) {
        const Json* name = source.Find(key);
        if (name && !name->IsString()) Refuse(key, "must be the name of an asset");
        if (name) *target = name->AsString();
    }
    const Json* bones = source.Find("bones");
    if (!bones) Refuse("model", "has no bones");
    ReadBones(*bones, model);
    if (const Json* parts = source.Find("parts")) {
        if (!parts->IsArray()) Refuse("parts", "must be a list");
        for (size_t i = 0; i < parts->Size(); ++i) ReadPart(parts->Items()[i], fmt::format("parts[{}]", i), model);
    }
    if (const Json* clips = source.Find("clips")) {
        RequireObject(*clips, "clips");
        for (const auto& [name, clip] : clips->Members()) ReadClip(name, clip, model);
    }
    return model;
}

} // namespace models
