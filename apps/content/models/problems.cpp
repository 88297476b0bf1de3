/*
 * Looks over a finished Model without changing it and collects its faults as text, so that the
 * caller can report them together. Problems gathers the bone names into a set while it looks for
 * repeats, then checks the tracks of the clips against that set. PackModels packs a model only if
 * the list comes back empty.
 */
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "apps/content/models/model.h"

using namespace engine;

namespace models {
namespace {

template <class Key>
bool InOrder(const std::vector<Key>& keys) {
    // Equal times pass, so 0, 0.5, 0.5, 1 is in order. The comparison is negated so that a time
    // that is not a number fails it. The check after the loop covers what neighbours cannot show,
    // such as a single negative key.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].Time >= keys[i - 1].Time)) return false;
    return std::ranges::all_of(keys, [](const Key& key) { return std::isfinite(key.Time) && key.Time >= 0; });
}

void CheckWeights(const Model& model, std::vector<std::string>& problems) {
    // A mesh with no weights at all is taken as unskinned and need not sum to 1. Once one vertex
    // has weights, a vertex without them sums to 0 and is a fault.
    const bool skinned =
        std::ranges::any_of(model.Vertices, [](const MeshVertex& vertex) { return vertex.BoneWeights != Vector4(); });
    for (size_t v = 0; v < model.Vertices.size(); ++v) {
        const MeshVertex& vertex = model.Vertices[v];
        float sum = 0;
        std::string problem;
        for (int i = 0; i < 4; ++i) {
            // The bone index matters only where the weight is above 0, so unused slots may hold
            // any index.
            const float weight = vertex.BoneWeights[i];
            if (!std::isfinite(weight) || weight < 0)
                problem = "a weight that is negative or no number";
            else if (weight > 0 && vertex.BoneIndices[static_cast<size_t>(i)] >= model.Bones.size())
                problem = fmt::format("a weight for bone {}, which it does not have",
                                      vertex.BoneIndices[static_cast<size_t>(i)]);
            sum += weight;
        }
        if (problem.empty() && skinned && std::abs(sum - 1) > 0.01f)
            problem = fmt::format("weights that sum to {} rather than 1", sum);
        if (!problem.empty()) {
            // One vertex tells the story; thousands would hide the other faults.
            problems.push_back(fmt::format("vertex {} has {}", v, problem));
            return;
        }
    }
}

} // namespace

std::vector<std::string> Problems(const Model& model) {
    std::vector<std::string> problems;
    if (model.Bones.size() > static_cast<size_t>(Skeleton::MaxBones))
        problems.push_back(fmt::format("it has {} bones, more than the {} that a mesh may use", model.Bones.size(),
                                       Skeleton::MaxBones));
    std::set<std::string> names;
    for (const Bone& bone : model.Bones)
        if (!names.insert(bone.Name).second) problems.push_back(fmt::format("two bones are named \"{}\"", bone.Name));
    CheckWeights(model, problems);
    for (const ModelClip& clip : model.Clips) {
        for (const BoneTrack& track : clip.Tracks) {
            if (!names.contains(track.Bone))
                problems.push_back(fmt::format("the clip \"{}\" moves the unknown bone \"{}\"", clip.Name, track.Bone));
            if (!InOrder(track.Positions) || !InOrder(track.Rotations) || !InOrder(track.Scales))
                problems.push_back(
                    fmt::format("the keys of \"{}\" in the clip \"{}\" are out of order", track.Bone, clip.Name));
        }
    }
    return problems;
}

} // namespace models
