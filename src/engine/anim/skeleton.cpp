/*
 * Holds a list of bones and derives from it the parent indices, rest poses and inverse bind
 * matrices that it hands out as spans. Bones come from a caller, from a loaded asset or from a
 * transform tree. Each way ends in `Index`, which must run after every change of `m_Bones` and
 * relies on parents standing before their children.
 */
#include "engine/anim/skeleton.h"

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Takes the index before it descends, so a parent is stored ahead of its children. If the root has
// children A and C, and A has a child B, the result is A, B, C with the parents -1, 0, -1.
void AddBelow(const Transform& parent, int parentIndex, std::vector<Bone>& bones) {
    for (const Ref<Transform>& child : parent.Children()) {
        const int index = static_cast<int>(bones.size());
        bones.push_back({.Name = child->Name(),
                         .Parent = parentIndex,
                         .Rest = {child->LocalPosition(), child->LocalRotation(), child->LocalScale()}});
        AddBelow(*child, index, bones);
    }
}

} // namespace

void Skeleton::SetBones(std::vector<Bone> bones) {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].Parent >= static_cast<int>(i) || bones[i].Parent < -1)
            throw ArgumentException(fmt::format("The bone \"{}\" must come after its parent", bones[i].Name));
        for (size_t j = 0; j < i; ++j)
            if (bones[j].Name == bones[i].Name)
                throw ArgumentException(fmt::format("The bone \"{}\" appears twice", bones[i].Name));
    }
    m_Bones = std::move(bones);
    Index();
}

int Skeleton::FindBone(std::string_view name) const {
    for (size_t i = 0; i < m_Bones.size(); ++i)
        if (m_Bones[i].Name == name) return static_cast<int>(i);
    return -1;
}

Ref<Skeleton> Skeleton::FromHierarchy(Transform& root) {
    std::vector<Bone> bones;
    AddBelow(root, -1, bones);
    // Names below one root may repeat; only the first of a name can be found by clips.
    auto skeleton = New<Skeleton>();
    // Set directly, as `SetBones` would throw for a repeated name; `AddBelow` has already put the
    // parents first.
    skeleton->m_Bones = std::move(bones);
    skeleton->Index();
    return skeleton;
}

void Skeleton::OnLoaded() {
    SetBones(std::move(m_Bones));
}

void Skeleton::Index() {
    m_Parents.clear();
    m_RestPose.clear();
    m_InverseBinds.clear();
    std::vector<Matrix4> rest;
    for (const Bone& bone : m_Bones) {
        m_Parents.push_back(bone.Parent);
        m_RestPose.push_back(bone.Rest);
        const Matrix4 local = bone.Rest.ToMatrix();
        // The parent's matrix in the model's space is already in `rest`, because its index is
        // smaller than this bone's.
        rest.push_back(bone.Parent < 0 ? local : rest[static_cast<size_t>(bone.Parent)] * local);
        m_InverseBinds.push_back(glm::inverse(bone.Bind ? bone.Bind->ToMatrix() : rest.back()));
    }
}

} // namespace engine

QUOR_REGISTER(engine::BoneTransform) {
    QUOR_FIELDS(Position, Rotation, Scale);
}

QUOR_REGISTER(engine::Bone) {
    QUOR_FIELDS(Name, Parent, Rest, Bind);
}

QUOR_REGISTER(engine::Skeleton) {
    QUOR_FIELD(m_Bones).Key("bones");
}
