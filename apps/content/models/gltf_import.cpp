/*
 * Turns a glTF file into a Model with bones, one merged mesh and animation clips. ImportGltf loads
 * the file and gives it to an Importer, which works out the world matrix of each node on
 * construction. Import then reads bones before meshes, because meshes need m_Order and m_BoneOf,
 * which ReadBones fills. Numbers come out of the buffers through Floats, and what has a direction
 * passes through Mirrored as it is read, so later steps work in our handedness. Input that the
 * importer cannot represent throws.
 */
#include <map>

#include <fmt/format.h>
#include <tiny_gltf.h>
#include <glm/gtx/matrix_decompose.hpp>

#include "apps/content/models/model.h"
#include "engine/base/exception.h"

using namespace engine;

// glTF is right-handed with x to the left of a model that faces +z; we are left-handed with x to the right. Mirroring
// x converts one into the other, and also turns its anticlockwise fronts into our clockwise ones.

namespace models {
namespace {

Vector3 Mirrored(Vector3 v) {
    return {-v.x, v.y, v.z};
}

// Mirroring x keeps a turn about x and reverses turns about y and z: 90 degrees about y becomes
// -90 degrees about y.
Quaternion Mirrored(Quaternion q) {
    return {q.w, q.x, -q.y, -q.z};
}

Matrix4 Mirrored(const Matrix4& m) {
    // flip is its own inverse, so the product of two mirrored matrices is the mirrored product,
    // and parents and children can be mirrored one by one. A translation of (2, 3, 4) becomes (-2,
    // 3, 4), while a scale along the axes stays as it is.
    const Matrix4 flip = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
    return flip * m * flip;
}

/// A node's transform relative to its parent, mirrored.
Matrix4 LocalMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4 m;
        // glTF stores matrices by column, as glm does: element 12 goes to m[3][0], the x of the
        // translation.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return Mirrored(m);
    }
    Vector3 position;
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1.0f};
    if (node.translation.size() == 3)
        position = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                    static_cast<float>(node.translation[2])};
    // glTF puts w last and Quaternion takes it first, so [0, 0, 0, 1] in the file is the identity.
    if (node.rotation.size() == 4)
        rotation = Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                              static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    if (node.scale.size() == 3)
        scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                 static_cast<float>(node.scale[2])};
    return TRS(Mirrored(position), Normalized(Mirrored(rotation)), scale);
}

BoneTransform Decomposed(const Matrix4& m) {
    Vector3 scale, translation, skew;
    Vector4 perspective;
    Quaternion rotation;
    // Skew and perspective are dropped. A singular matrix, such as one with a scale of zero on an
    // axis, cannot be decomposed and throws.
    if (!glm::decompose(m, scale, rotation, translation, skew, perspective))
        throw FormatException("a node has a transform that cannot be taken apart");
    return {translation, Normalized(rotation), scale};
}

/// The values of an accessor as floats, `count` each; integers that the accessor normalises are scaled into 0 to 1.
std::vector<float> Floats(const tinygltf::Model& gltf, int index, int components) {
    const tinygltf::Accessor& accessor = gltf.accessors.at(static_cast<size_t>(index));
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components)
        throw FormatException(fmt::format("the accessor {} does not have {} components", index, components));
    // By the glTF standard, an accessor without a buffer view holds zeros.
    if (accessor.bufferView < 0) return std::vector<float>(accessor.count * static_cast<size_t>(components), 0.0f);
    const tinygltf::BufferView& view = gltf.bufferViews.at(static_cast<size_t>(accessor.bufferView));
    const tinygltf::Buffer& buffer = gltf.buffers.at(static_cast<size_t>(view.buffer));
    const int stride = accessor.ByteStride(view);
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    if (stride <= 0 || size <= 0) throw FormatException(fmt::format("the accessor {} cannot be read", index));
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last item counts without the padding behind it. Three items of three floats at a stride
    // of 16 end after 2 * 16 + 12 = 44 bytes; asking for 48 would refuse valid interleaved data.
    const size_t end = start + (accessor.count == 0 ? 0
                                                    : (accessor.count - 1) * static_cast<size_t>(stride) +
                                                          static_cast<size_t>(size * components));
    // A view may claim more than its buffer holds, and an accessor may leave its view while still
    // inside the buffer, so both limits are tested. The loop below relies on this and reads
    // without further checks.
    if (end > buffer.data.size() || end > view.byteOffset + view.byteLength)
        throw FormatException(fmt::format("the accessor {} reaches past its buffer", index));

    std::vector<float> values;
    values.reserve(accessor.count * static_cast<size_t>(components));
    for (size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* item = buffer.data.data() + start + i * static_cast<size_t>(stride);
        for (int c = 0; c < components; ++c) {
            const unsigned char* at = item + c * size;
            float value = 0;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, at, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalised 51 becomes 51 / 255 = 0.2, while a joint number is not
                    // normalised and keeps its value.
                    value = accessor.normalized ? *at / 255.0f : static_cast<float>(*at);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t number = 0;
                    std::memcpy(&number, at, 2);
                    value = accessor.normalized ? number / 65535.0f : static_cast<float>(number);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t number = 0;
                    std::memcpy(&number, at, 4);
                    value = static_cast<float>(number);
                    break;
                }
                default:
                    throw FormatException(fmt::format("the accessor {} has a kind of number we do not read", index));
            }
            values.push_back(value);
        }
    }
    return values;
}

class Importer {
public:
    // Nodes list just their children, so the parents are gathered first, with -1 left for roots; a
    // child number outside the file throws through at. World needs m_Parents complete and both
    // vectors at full size, since it hands out references into m_World.
    explicit Importer(const tinygltf::Model& gltf) : m_Gltf(gltf), m_Parents(gltf.nodes.size(), -1) {
        for (size_t i = 0; i < gltf.nodes.size(); ++i)
            for (const int child : gltf.nodes[i].children)
                m_Parents.at(static_cast<size_t>(child)) = static_cast<int>(i);
        m_World.resize(gltf.nodes.size());
        m_Known.resize(gltf.nodes.size());
        for (size_t i = 0; i < gltf.nodes.size(); ++i) World(static_cast<int>(i));
    }

    Model Import() {
        ReadBones();
        for (const int node : m_Order) ReadMesh(node);
        for (size_t i = 0; i < m_Gltf.animations.size(); ++i) ReadAnimation(i);
        // A member is not moved on return by itself. The move takes the contents of m_Model, so an
        // Importer is good for one Import.
        return std::move(m_Model);
    }

private:
    // Computes the node's matrix relative to the whole scene on the first call and keeps it.
    // Parents are resolved by recursion, so the file may list nodes in any order.
    const Matrix4& World(int node) {
        Matrix4& world = m_World[static_cast<size_t>(node)];
        if (m_Known[static_cast<size_t>(node)]) return world;
        m_Known[static_cast<size_t>(node)] = true;
        const int parent = m_Parents[static_cast<size_t>(node)];
        world = LocalMatrix(m_Gltf.nodes[static_cast<size_t>(node)]);
        if (parent >= 0) world = World(parent) * world;
        return world;
    }

    // Bones and animation tracks both take their names from here, so an unnamed node 7 is node7 in
    // either.
    std::string NodeName(int node) const {
        const std::string& name = m_Gltf.nodes.at(static_cast<size_t>(node)).name;
        return name.empty() ? fmt::format("node{}", node) : name;
    }

    /// The nodes of the first scene, parents first.
    void Walk(int node) {
        m_Order.push_back(node);
        for (const int child : m_Gltf.nodes.at(static_cast<size_t>(node)).children) Walk(child);
    }

    /// The joints of the first skin, or every node when there is none.
    void ReadBones() {
        // defaultScene is -1 when the file names none, and scene 0 is taken then; otherwise the
        // named scene is the one walked.
        const int scene = std::max(m_Gltf.defaultScene, 0);
        if (m_Gltf.scenes.empty()) throw FormatException("the file has no scene");
        for (const int root : m_Gltf.scenes.at(static_cast<size_t>(scene)).nodes) Walk(root);
        std::map<int, Matrix4> inverseBinds;
        if (!m_Gltf.skins.empty()) {
            const tinygltf::Skin& skin = m_Gltf.skins.front();
            const std::vector<float> matrices =
                skin.inverseBindMatrices >= 0 ? Floats(m_Gltf, skin.inverseBindMatrices, 16) : std::vector<float>();
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                // A skin without matrices gives each joint the identity. Otherwise joint j starts
                // at float j * 16, so joint 2 at 32, and a list that is too short throws through
                // at.
                Matrix4 inverse(1.0f);
                for (int i = 0; i < 16 && !matrices.empty(); ++i)
                    inverse[i / 4][i % 4] = matrices.at(j * 16 + static_cast<size_t>(i));
                // The map serves twice: its keys tell below which nodes are joints, and its
                // matrices give their bind poses.
                inverseBinds[skin.joints[j]] = Mirrored(inverse);
            }
        }
        for (const int node : m_Order) {
            if (!m_Gltf.skins.empty() && !inverseBinds.contains(node)) continue;
            // The climb passes over ancestors that are not bones. m_Order has parents first, so an
            // ancestor that is a bone is in m_BoneOf already, and a bone's Parent is smaller than
            // its own number. A bone with none above it gets -1.
            int parent = m_Parents[static_cast<size_t>(node)];
            while (parent >= 0 && !m_BoneOf.contains(parent)) parent = m_Parents[static_cast<size_t>(parent)];
            // A bone below nodes that are no bones takes their transforms into its rest pose.
            const Matrix4 rest = parent >= 0 ? LocalMatrix(m_Gltf.nodes[static_cast<size_t>(node)]) : World(node);
            Bone bone{
                .Name = NodeName(node), .Parent = parent >= 0 ? m_BoneOf.at(parent) : -1, .Rest = Decomposed(rest)};
            // The file stores the way from the mesh's space into the joint's; its inverse is where
            // the joint stood when the skin was bound. Without a skin the map is empty and Bind
            // keeps its default.
            if (const auto found = inverseBinds.find(node); found != inverseBinds.end())
                bone.Bind = Decomposed(glm::inverse(found->second));
            m_BoneOf[node] = static_cast<int>(m_Model.Bones.size());
            m_Model.Bones.push_back(std::move(bone));
        }
    }

    /// The bone that holds a node which no skin deforms: its own, or its nearest ancestor's.
    int HoldingBone(int node) const {
        // Without a skin each walked node is a bone, so this ends at once on the node itself. With
        // one, a mesh that is not skinned follows the closest joint at or above its node.
        for (int at = node; at >= 0; at = m_Parents[static_cast<size_t>(at)])
            if (const auto found = m_BoneOf.find(at); found != m_BoneOf.end()) return found->second;
        throw FormatException(fmt::format("the mesh of \"{}\" is held by no bone", NodeName(node)));
    }

    void ReadMesh(int node) {
        const tinygltf::Node& source = m_Gltf.nodes[static_cast<size_t>(node)];
        if (source.mesh < 0) return;
        const bool skinned = source.skin >= 0;
        // ReadPrimitive looks joint numbers up in the first skin, so numbers meant for another
        // would pick the wrong bones.
        if (skinned && source.skin != 0) throw FormatException("only the first skin of a file is read");
        // Vertices without a skin are moved into the scene's space by the node's matrix and tied
        // to one bone. For skinned ones glTF ignores the node's own transform, as the joints alone
        // place them, so they stay as stored. Their holder of -1 sends ReadPrimitive to the joints
        // and weights.
        const Matrix4 place = skinned ? Matrix4(1.0f) : World(node);
        const int holder = skinned ? -1 : HoldingBone(node);
        for (const tinygltf::Primitive& primitive : m_Gltf.meshes.at(static_cast<size_t>(source.mesh)).primitives)
            ReadPrimitive(primitive, place, holder);
    }

    void ReadPrimitive(const tinygltf::Primitive& primitive, const Matrix4& place, int holder) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            throw FormatException("only triangles are read");
        const auto attribute = [&](const char* name) {
            const auto found = primitive.attributes.find(name);
            return found == primitive.attributes.end() ? -1 : found->second;
        };
        if (attribute("POSITION") < 0) throw FormatException("a primitive has no positions");
        const std::vector<float> positions = Floats(m_Gltf, attribute("POSITION"), 3);
        const size_t count = positions.size() / 3;
        const auto optional = [&](const char* name, int components) {
            const int index = attribute(name);
            // A missing attribute gives an empty list, which the vertex loop tests for. One that
            // is there must have an item for each position, so 100 positions need 200 numbers of
            // TEXCOORD_0, and the loop can then index without checks.
            std::vector<float> values = index < 0 ? std::vector<float>() : Floats(m_Gltf, index, components);
            if (!values.empty() && values.size() != count * static_cast<size_t>(components))
                throw FormatException(fmt::format("the {} of a primitive do not match its positions", name));
            return values;
        };
        const std::vector<float> normals = optional("NORMAL", 3);
        const std::vector<float> uvs = optional("TEXCOORD_0", 2);
        const std::vector<float> uv2s = optional("TEXCOORD_1", 2);
        const std::vector<float> joints = optional("JOINTS_0", 4);
        const std::vector<float> weights = optional("WEIGHTS_0", 4);
        const int colorIndex = attribute("COLOR_0");
        const int colorComponents = colorIndex < 0 ? 0
                                                   : tinygltf::GetNumComponentsInType(static_cast<uint32_t>(
                                                         m_Gltf.accessors.at(static_cast<size_t>(colorIndex)).type));
        const std::vector<float> colors =
            colorIndex < 0 ? std::vector<float>() : Floats(m_Gltf, colorIndex, colorComponents);
        // The material's base colour ends up in the tint of each vertex, multiplied with the
        // vertex's own colour where there is one.
        Color factor = Color::White;
        if (primitive.material >= 0) {
            const auto& base =
                m_Gltf.materials.at(static_cast<size_t>(primitive.material)).pbrMetallicRoughness.baseColorFactor;
            if (base.size() == 4)
                factor = Color(static_cast<float>(base[0]), static_cast<float>(base[1]), static_cast<float>(base[2]),
                               static_cast<float>(base[3]));
        }
        const std::vector<int>& skinJoints = m_Gltf.skins.empty() ? m_NoJoints : m_Gltf.skins.front().joints;

        // The vertices of earlier primitives stay in front: if 100 are there already, index 2 of
        // this primitive becomes 102.
        const auto first = static_cast<uint32_t>(m_Model.Vertices.size());
        for (size_t i = 0; i < count; ++i) {
            MeshVertex vertex;
            vertex.Position =
                MultiplyPoint(place, Mirrored(Vector3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2])));
            // The w of 0 keeps the translation out of a direction, and normalising removes the
            // length that a scale gives it.
            if (!normals.empty())
                vertex.Normal = Normalized(Vector3(
                    place * Vector4(Mirrored(Vector3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2])), 0)));
            // glTF counts v from the top of the image and we count from the bottom, so 0.25
            // becomes 0.75.
            if (!uvs.empty()) vertex.Uv = {uvs[i * 2], 1 - uvs[i * 2 + 1]};
            if (!uv2s.empty()) vertex.Uv2 = {uv2s[i * 2], 1 - uv2s[i * 2 + 1]};
            Color color = factor;
            if (colorComponents >= 3)
                color = color * Color(colors[i * colorComponents], colors[i * colorComponents + 1],
                                      colors[i * colorComponents + 2],
                                      colorComponents == 4 ? colors[i * colorComponents + 3] : 1.0f);
            vertex.Tint = Color32(color);
            if (holder >= 0) {
                vertex.BoneIndices[0] = static_cast<uint8_t>(holder);
                vertex.BoneWeights = {1, 0, 0, 0};
            } else if (!weights.empty() && !joints.empty()) {
                for (size_t j = 0; j < 4; ++j) {
                    vertex.BoneWeights[static_cast<int>(j)] = weights[i * 4 + j];
                    // An index past the skin's joints stays, so that the check of weights names it.
                    const auto joint = static_cast<size_t>(joints[i * 4 + j]);
                    // A joint number counts within the skin's list, not among the nodes. With skin
                    // joints {4, 7, 9}, joint 2 is node 9, and m_BoneOf gives that node's bone.
                    // Where there is none, 255 is written.
                    const auto bone = joint < skinJoints.size() ? m_BoneOf.find(skinJoints[joint]) : m_BoneOf.end();
                    vertex.BoneIndices[j] = static_cast<uint8_t>(bone != m_BoneOf.end() ? bone->second : 255);
                }
            }
            m_Model.Vertices.push_back(vertex);
        }

        std::vector<uint32_t> triangles;
        if (primitive.indices >= 0) {
            for (const float index : Floats(m_Gltf, primitive.indices, 1))
                triangles.push_back(first + static_cast<uint32_t>(index));
        } else {
            for (uint32_t i = 0; i < count; ++i) triangles.push_back(first + i);
        }
        // The primitives of all meshes share one submesh, whatever their material. It is made on
        // first use, so a file without meshes has none.
        if (m_Model.SubMeshes.empty()) m_Model.SubMeshes.emplace_back();
        m_Model.SubMeshes.front().insert(m_Model.SubMeshes.front().end(), triangles.begin(), triangles.end());
    }

    void ReadAnimation(size_t index) {
        const tinygltf::Animation& animation = m_Gltf.animations[index];
        ModelClip clip{.Name = animation.name.empty() ? fmt::format("Clip{}", index) : animation.name};
        // The translation, rotation and scale channels of one node meet in one track. The map also
        // puts the tracks in the order of their node numbers.
        std::map<int, BoneTrack> tracks;
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            const tinygltf::AnimationSampler& sampler = animation.samplers.at(static_cast<size_t>(channel.sampler));
            BoneTrack& track = tracks[channel.target_node];
            track.Bone = NodeName(channel.target_node);
            const std::vector<float> times = Floats(m_Gltf, sampler.input, 1);
            for (const float time : times) clip.Length = std::max(clip.Length, time);
            const bool cubic = sampler.interpolation == "CUBICSPLINE";
            const bool step = sampler.interpolation == "STEP";
            // A cubic key holds an in-tangent, the value and an out-tangent; only the value is kept.
            const auto value = [&](const std::vector<float>& values, size_t key, int components) {
                // With cubic keys, key 2 is element 2 * 3 + 1 = 7, so a vector's floats start at
                // 21; otherwise it is element 2 and they start at 6.
                return &values.at((cubic ? key * 3 + 1 : key) * static_cast<size_t>(components));
            };
            // A step holds each value until just before the next key.
            const auto keyTimes = [&](size_t key, auto add) {
                add(times[key], key);
                // Step keys at 0 and 1 give the first value at 0 and 0.9999 and the second at 1,
                // which leaves 0.0001 for the change. max keeps the times from running backwards
                // when two keys are closer than that. The last key has no next one and is added
                // once.
                if (step && key + 1 < times.size()) add(std::max(times[key], times[key + 1] - 1e-4f), key);
            };
            if (channel.target_path == "translation" || channel.target_path == "scale") {
                const std::vector<float> values = Floats(m_Gltf, sampler.output, 3);
                const bool isScale = channel.target_path == "scale";
                auto& keys = isScale ? track.Scales : track.Positions;
                for (size_t k = 0; k < times.size(); ++k)
                    keyTimes(k, [&](float time, size_t key) {
                        const float* v = value(values, key, 3);
                        // A scale has no handedness, so it is the one vector here that is not
                        // mirrored.
                        keys.push_back(
                            {time, isScale ? Vector3(v[0], v[1], v[2]) : Mirrored(Vector3(v[0], v[1], v[2]))});
                    });
            } else if (channel.target_path == "rotation") {
                const std::vector<float> values = Floats(m_Gltf, sampler.output, 4);
                for (size_t k = 0; k < times.size(); ++k)
                    keyTimes(k, [&](float time, size_t key) {
                        const float* v = value(values, key, 4);
                        track.Rotations.push_back({time, Normalized(Mirrored(Quaternion(v[3], v[0], v[1], v[2])))});
                    });
            } else {
                // Any other path, such as the weights of morph targets, stops the import instead
                // of being left out silently.
                throw FormatException(fmt::format("the animation \"{}\" animates {}, which we do not read", clip.Name,
                                                  channel.target_path));
            }
        }
        for (auto& [node, track] : tracks) clip.Tracks.push_back(std::move(track));
        m_Model.Clips.push_back(std::move(clip));
    }

    // Held by reference, so the tinygltf model must outlive the Importer, as it does in
    // ImportGltf.
    const tinygltf::Model& m_Gltf;
    std::vector<int> m_Parents;
    std::vector<Matrix4> m_World;
    std::vector<bool> m_Known;
    std::vector<int> m_Order;
    // Leads from a node's number to its bone's index in m_Model.Bones; a node that is no bone has
    // no entry.
    std::map<int, int> m_BoneOf;
    // Stays empty; it gives skinJoints something lasting to refer to when the file has no skin.
    const std::vector<int> m_NoJoints;
    Model m_Model;
};

/// Images are not used: the models are flat-shaded in the palette.
bool SkipImage(tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // tinygltf takes false for an image that failed and then fails the whole load, so this reports
    // success without decoding.
    return true;
}

} // namespace

Model ImportGltf(const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model gltf;
    std::string error;
    std::string warning;
    // Just the extension .glb, in this spelling, picks the binary loader; a file with any other is
    // read as JSON text.
    const bool read = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())
                                                 : loader.LoadASCIIFromFile(&gltf, &error, &warning, file.string());
    if (!read) throw FormatException(fmt::format("it is no glTF 2.0 file that can be read: {}", error));
    return Importer(gltf).Import();
}

} // namespace models
