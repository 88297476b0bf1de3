#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/skeleton.h"
#include "engine/base/json.h"
#include "engine/gfx/mesh.h"

namespace packer {
class PackContext;
}

namespace models {

struct ModelClip {
    std::string Name;
    float Length = 0;
    bool Loop = false;
    std::vector<engine::BoneTrack> Tracks;
};

/// A character or prop as the packer reads it, from a text source or a glTF file, before it becomes assets.
struct Model {
    std::vector<engine::Bone> Bones;
    /// In the model's space, at the bind pose.
    std::vector<engine::MeshVertex> Vertices;
    std::vector<engine::Mesh::Triangles> SubMeshes;
    std::vector<ModelClip> Clips;
    /// The asset names of its material and of its animator's controller; empty for the default and for none.
    std::string Material;
    std::string Controller;
};

/// What the game could not show, one line each: too many bones, unknown or repeated ones, weights that are negative,
/// not numbers, do not sum to 1 or name no bone, and keys out of order.
std::vector<std::string> Problems(const Model& model);

/// Reads the text form that docs/content.md describes. Throws `FormatException`.
Model ReadModelText(const engine::Json& source);
/// Reads the first scene of a glTF 2.0 file, .gltf or .glb. Throws `FormatException`.
Model ImportGltf(const std::filesystem::path& file);

/// The source files that hold models.
bool IsModelSource(std::string_view path);
/// Reads every model of the sources, checks it, and adds its mesh, skeleton, clips and template to the output.
void PackModels(packer::PackContext& context);

} // namespace models
