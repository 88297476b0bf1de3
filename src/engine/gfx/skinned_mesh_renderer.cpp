/*
 * Turns the present pose of a skeleton's transforms into the matrices that deform a mesh.
 * `SkinningPalette` first asks `CanSkin`, then lets `FindBones` match transforms to bones once,
 * and fills a palette that is kept between calls. Setting a skeleton or a bone list makes the next
 * use match again.
 */
#include "engine/gfx/skinned_mesh_renderer.h"

#include <fmt/format.h>

#include "engine/anim/skeleton.h"
#include "engine/base/containers.h"
#include "engine/base/log.h"
#include "engine/gfx/gl/program.h"
#include "engine/gfx/mesh.h"
#include "engine/reflect/register.h"

namespace engine {

// `CanSkin` compares with the skeleton's limit alone, which therefore has to stand for the
// shader's too.
static_assert(Skeleton::MaxBones == gl::Program::MaxBones, "A skeleton must fit the shader's palette");

void SkinnedMeshRenderer::SetSkeleton(Ref<Skeleton> skeleton) {
    m_Skeleton = std::move(skeleton);
    m_Found = false;
    // A new skeleton may fail for another reason, so its problem is logged again.
    m_Reported = false;
}

const std::vector<Ref<Transform>>& SkinnedMeshRenderer::Bones() const {
    FindBones();
    return m_Bones;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
    m_Bones = std::move(bones);
    m_Found = false;
}

void SkinnedMeshRenderer::FindBones() const {
    if (m_Found || !m_Skeleton) return;
    m_Found = true;
    const std::vector<Bone>& bones = m_Skeleton->Bones();
    // A given list is kept only when it has one entry for each bone: 3 transforms for a skeleton
    // of 5 are dropped and looked up by name.
    if (m_Bones.size() != bones.size()) {
        const Ref<Transform>& self = GetTransform();
        const Transform& below = self->Parent() ? *self->Parent() : *self;
        m_Bones.clear();
        for (const Bone& bone : bones) m_Bones.push_back(below.FindDescendant(bone.Name));
    }
    // A bone's parent in the list, so that each matrix costs one product; -1 for one whose parent is not a bone.
    m_BoneParents.clear();
    // Only a parent earlier in the list counts, as its matrix must be ready before the child's.
    // For hip, spine the spine gets 0; for spine, hip it gets -1 and takes the full walk up its
    // transforms instead.
    for (const Ref<Transform>& bone : m_Bones) {
        const auto parent = bone ? std::ranges::find(m_Bones, bone->Parent()) : m_Bones.end();
        m_BoneParents.push_back(parent < m_Bones.begin() + CountOf(m_BoneParents) ? parent - m_Bones.begin() : -1);
    }
    m_Palette.resize(bones.size());
}

// Reads the mesh reference and the transform but no bone. The cast holds because this class hands
// the function out for its own renderers.
Renderer::WalkBounds SkinnedMeshRenderer::BoundsForWalk() const {
    return {.Get =
                [](const Renderer& renderer, const Transform& place, BoxLanes& box) {
                    return MeshBounds(static_cast<const SkinnedMeshRenderer&>(renderer).m_Mesh, place, box);
                },
            .First = &m_Mesh,
            .HearsVisibility = false};
}

bool SkinnedMeshRenderer::CanSkin() const {
    if (!m_Skeleton || !m_Mesh || !m_Mesh->IsSkinned()) return false;
    std::string problem;
    if (m_Skeleton->BoneCount() > Skeleton::MaxBones)
        problem =
            fmt::format("has {} bones, more than the {} a mesh may use", m_Skeleton->BoneCount(), Skeleton::MaxBones);
    else if (m_Mesh->BoneCount() > m_Skeleton->BoneCount())
        problem = fmt::format("has {} bones, and its mesh uses {}", m_Skeleton->BoneCount(), m_Mesh->BoneCount());
    if (problem.empty()) return true;
    if (!std::exchange(m_Reported, true))
        Log::Error(fmt::format("The skeleton of {} {}; it shows in its bind pose", Name(), problem));
    return false;
}

// The span views `m_Palette`, so the next call overwrites what it shows.
std::span<const Matrix4> SkinnedMeshRenderer::SkinningPalette() const {
    if (!CanSkin()) return {};
    FindBones();
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    const Matrix4 toRenderer = glm::inverse(toWorld);
    const std::span<const Matrix4> inverseBinds = m_Skeleton->InverseBinds();
    // First each bone's place in the world, parents before children; then relative to the renderer.
    for (size_t i = 0; i < m_Bones.size(); ++i) {
        const Transform* bone = m_Bones[i].Get();
        const int parent = m_BoneParents[i];
        // The two products below cancel this one out to the identity, so those vertices stay in
        // their bind pose.
        if (!bone)
            m_Palette[i] = toWorld * glm::inverse(inverseBinds[i]); // holds its part of the mesh where it was bound
        else
            m_Palette[i] =
                parent < 0 ? bone->LocalToWorld() : m_Palette[static_cast<size_t>(parent)] * bone->LocalMatrix();
    }
    // Needs a loop of its own: children above multiply by their parent's matrix while it is still
    // in world space.
    for (size_t i = 0; i < m_Bones.size(); ++i) m_Palette[i] = toRenderer * m_Palette[i];
    for (size_t i = 0; i < m_Bones.size(); ++i) m_Palette[i] = m_Palette[i] * inverseBinds[i];
    return m_Palette;
}

} // namespace engine

// The bones' parents and the palette are not registered, as `FindBones` rebuilds them on first
// use.
QUOR_REGISTER(engine::SkinnedMeshRenderer) {
    QUOR_FIELD(m_Mesh);
    QUOR_FIELD(m_Skeleton).Key("skeleton");
    QUOR_FIELD(m_Bones).Key("bones");
}
