#pragma once

#include <utility>

#include "engine/base/math.h"
#include "engine/reflect/marks.h"
#include "engine/scene/component.h"

namespace engine {

/// A scene object's place in the hierarchy and its pose.
class Transform : public Component, public ISerializationCallbacks {
    QUOR_TYPE(Transform);

public:
    Transform() = default;

    const Ref<Transform>& Parent() const { return m_Parent; }
    /// Becomes the last child. Without a parent it becomes a root of the scene that it was in.
    void SetParent(const Ref<Transform>& parent, bool keepWorldPose = true);
    Ref<Transform> Root();
    /// True for the transform itself, too.
    bool IsChildOf(const Ref<Transform>& ancestor) const;

    /// Copy the list before a loop that re-parents, or that may run callbacks which do.
    const std::vector<Ref<Transform>>& Children() const { return m_Children; }
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Ref<Transform> GetChild(int index) const;
    /// A child by name, or a descendant by an "a/b" path; inactive ones too.
    Ref<Transform> Find(std::string_view path) const;
    /// The first descendant of that name, in pre-order; inactive ones too.
    Ref<Transform> FindDescendant(std::string_view name) const;

    int SiblingIndex() const;
    /// An index out of range means the nearest end.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

    Vector3 LocalPosition() const { return m_LocalPosition; }
    /// A move writes only the fields that a walk up the chain reads (see `ChainFields`), and the transform's head is
    /// not read: the setters are not virtual, and `OnLocalChanged` is called only for a kind that hears of it. Inline:
    /// a move of a plain transform that stands apart from its parent, and is watched by nobody, calls nothing.
    void SetLocalPosition(Vector3 position) {
        if (std::exchange(m_LocalPosition, position) == position) return;
        m_PoseStamp = ++s_LatestPoseStamp;
        // One that stands apart and is moved to another place than its parent's still does.
        const bool toOrigin = position == Vector3(0.0f);
        if (m_Watched || m_LocalIdentity || m_HearsLocal || toOrigin) LocalPoseMoved(toOrigin);
    }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion rotation) {
        if (std::exchange(m_LocalRotation, rotation) == rotation) return;
        m_PoseStamp = ++s_LatestPoseStamp;
        const bool unturned = rotation == Quaternion();
        if (m_Watched || m_LocalIdentity || m_HearsLocal || unturned) LocalPoseMoved(unturned);
    }
    Vector3 LocalEulerAngles() const { return engine::EulerAngles(m_LocalRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 scale);

    /// Inline: a read while nothing has moved since this one's last check is a comparison.
    Vector3 Position() const {
        if (m_WorldCheckedAt != s_LatestPoseStamp) RefreshWorld();
        return m_WorldPosition;
    }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const {
        if (m_WorldCheckedAt != s_LatestPoseStamp) RefreshWorld();
        return m_WorldRotation;
    }
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    /// The product of the local scales up to the root, which ignores skew.
    Vector3 WorldScale() const;

    Vector3 Forward() const { return Rotation() * Axis::Forward; }
    Vector3 Right() const { return Rotation() * Axis::Right; }
    Vector3 Up() const { return Rotation() * Axis::Up; }
    void LookAt(Vector3 target, Vector3 up = Axis::Up);

    /// Rises whenever the world pose of this transform may have changed: when its own local pose, an ancestor's or
    /// its parent changes. Caches of world poses compare it with the value they last saw. Inline: the one that moved
    /// last has the highest stamp of all, so its chain is not walked.
    uint64_t PoseStamp() const {
        uint64_t stamp = m_PoseStamp;
        if (stamp == s_LatestPoseStamp) return stamp;
        for (const Transform* up = m_Above; up; up = up->m_Above)
            stamp = up->m_PoseStamp > stamp ? up->m_PoseStamp : stamp;
        return stamp;
    }
    /// The highest stamp of all transforms, so a cache can tell in one comparison that nothing has moved at all.
    static uint64_t LatestPoseStamp() { return s_LatestPoseStamp; }

    /// Where the fields begin that a walk up the chain reads of each transform that it passes, in one line of memory:
    /// for a walk over many transforms that fetches them ahead.
    const void* ChainFields() const { return &m_Above; }
    /// Those fields begin a line of memory in the transform's block (see `detail::NewInline`): every walk over
    /// transforms then reads one line of each rather than two.
    static constexpr size_t InlineLineStart();
    /// The `ChainFields` of the next transform that a walk up the chain reads (see `m_Above`), null for a root: for a
    /// walk that fetches them ahead once this one's are in.
    const void* AboveChainFields() const { return m_Above ? m_Above->ChainFields() : nullptr; }

    /// A watcher hears of every change of this transform's world pose: of its own local pose, an ancestor's or a
    /// parent. The collision world watches its colliders' transforms, so that it takes the poses of those that moved
    /// instead of asking every collider. A watcher is added once and removed before it goes.
    void AddPoseWatcher(Component& watcher);
    void RemovePoseWatcher(Component& watcher);
    /// Adds the watchers of every transform whose world pose may have changed since the last call, and forgets that
    /// they moved; one may come more than once. There is one list, so there is one taker: the collision world.
    static void TakeMovedWatchers(std::vector<Ref<Component>>& watchers);

    /// `Parent()->TransformPoint(LocalPosition())`, and the `PoseStamp` of this transform, in one walk up the parents;
    /// the local position without a parent. No kept pose is read or brought up to date. Inline, for the trails' pass.
    Vector3 PositionFromParents(uint64_t& stamp) const {
        // The steps of `TransformPoint` from the parent up, in its order, so the point is the same to the bit.
        Vector3 point = m_LocalPosition;
        stamp = m_PoseStamp;
        for (const Transform* at = m_Above; at; at = at->m_Above) {
            stamp = at->m_PoseStamp > stamp ? at->m_PoseStamp : stamp;
            if (at->m_LocalIdentity) continue;
            point = at->m_LocalPosition + at->m_LocalRotation * (point * at->m_LocalScale);
        }
        return point;
    }

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorld() const;
    /// `LocalToWorld`, the same to the bit, as the product of the parent's kept matrix and the local one: the matrix
    /// of this transform (of the one above, while it stands at the identity) is neither read nor kept. For what moves
    /// every frame and is asked once (the bounds of a shot's model), where the kept one is always out of date.
    Matrix4 MatrixFromParents() const;
    Vector3 TransformPoint(Vector3 local) const;
    /// An axis whose scale is zero gives zero.
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Inverse(Rotation()) * world; }

protected:
    /// A kind that overrides `OnLocalChanged` is made with this: a plain transform's move does not call it.
    struct HearsLocalChanges {};
    explicit Transform(HearsLocalChanges) : m_HearsLocal(true) {}

    /// Its local position, rotation or scale was set to another value; only for a kind made with `HearsLocalChanges`.
    virtual void OnLocalChanged() {}
    virtual void OnParentChanged() {}
    /// A child came, left or changed its place.
    virtual void OnChildrenChanged() {}
    /// `ActiveInHierarchy` has flipped; no behaviour has heard of it yet.
    virtual void OnActiveChanged() {}
    /// A copy's or a loaded transform's local pose was written field by field: what is kept of it is taken afresh.
    void OnAfterDeserialize() override;

private:
    friend class SceneObject;

    void TearDown() final;
    void Unlink();
    void Notify(void (Behaviour::*callback)(), bool withDescendants);
    void MarkPoseChanged();
    /// The rest of a local setter's work once the stamp has risen, for a transform that is watched, stands at the
    /// identity, hears of its moves, or whose new local value is the identity's (`toIdentity`).
    void LocalPoseMoved(bool toIdentity);
    /// After a change of the local pose: whether it stands at the identity, and for those below it if that flipped.
    void TakeIdentity();
    /// Takes `m_Above` from the parent, then brings those below up to date.
    void LinkAbove();
    /// Brings `m_Above` of the transforms below up to date with this one, as far down as it changes.
    void RelinkBelow();
    /// Brings the kept world position, rotation and scale up to date, the parent's first, and returns the stamp of
    /// the chain (`PoseStamp`) that they now answer to.
    uint64_t RefreshWorld() const;
    /// `TransformPoint` on a chain whose kept world poses are current: the walk stops below the ancestors that all
    /// stand at the identity, which would pass the point through unchanged.
    Vector3 KeptTransformPoint(Vector3 local) const;
    /// The same for the kept world matrix, which is built only when it is asked for.
    uint64_t RefreshMatrix() const {
        return m_MatrixCheckedAt == s_LatestPoseStamp ? m_MatrixStamp : RefreshMatrixChain();
    }
    uint64_t RefreshMatrixChain() const;
    /// Adds `count` to the watched counts of this transform and its ancestors.
    void CountWatched(int32_t count);
    void CollectWatchers(std::vector<Ref<Component>>& watchers) const;

    // The fields lie in the order of what reads them, each group in as few lines of memory as it fits in. First, right
    // after the component's own fields, the 64 bytes that every walk up the chain reads of each transform that it
    // passes (the link up, the stamp, the flags and the local pose), and that a move writes; then the kept world pose
    // with its check, which a read of the position and a refresh touch; then the kept matrix with its own. What only a
    // change of the tree reads comes last.
    /// The nearest of the ancestors that does not stand at the identity below its parent, or the root if all of them
    /// do; none for a root. The world pose of a transform at the identity is its parent's, which is this one's, so a
    /// walk up the chain and the stamps go from one to the next, and those in between are not read. Kept by every
    /// change of a local pose and of a parent: those below that take another one take a new `m_PoseStamp` with it,
    /// so that their chain's stamp still rises.
    const Transform* m_Above = nullptr;
    uint64_t m_PoseStamp = 0;
    // The flags come before the local pose, beside the link up: a look at whether a transform stands at the identity,
    // and which one is above it, is one line of memory more often.
    /// Kept with the local pose: it is the identity.
    bool m_LocalIdentity = true;
    /// Kept with the world pose: this transform and all above it stand at the identity.
    mutable bool m_ChainIsIdentity = false;
    /// Kept with the world matrix: it is the identity.
    mutable bool m_MatrixIsIdentity = false;
    bool m_ListedAsMoved = false;
    /// `m_WatchedBelow` is above zero: a move of a part of the tree without watchers is not listed.
    bool m_Watched = false;
    /// It was made with `HearsLocalChanges`.
    bool m_HearsLocal = false;
    Quaternion m_LocalRotation;
    Vector3 m_LocalPosition;
    Vector3 m_LocalScale{1.0f};
    // The world pose, kept with the stamp of the chain that it was computed at and checked against it when read: a
    // move marks nothing below it. Each value is computed exactly as the walk up the parents would compute it.
    static constexpr uint64_t NeverComputed = ~uint64_t{0};
    /// The highest stamp of all transforms.
    static inline uint64_t s_LatestPoseStamp = 0;
    // The latest stamp of all transforms when the chain was last checked: while nothing anywhere has moved since, as
    // through a frame's drawing, a read answers without walking up the parents again.
    mutable uint64_t m_WorldCheckedAt = NeverComputed;
    mutable uint64_t m_WorldStamp = NeverComputed;
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldPosition;
    mutable Vector3 m_WorldScale{1.0f};
    /// `m_Parent`'s target, read by the walks up the parents without a visit to its lifetime: a transform leaves its
    /// parent before either is destroyed, so the parent of a linked transform is always there.
    Transform* m_Up = nullptr;
    mutable uint64_t m_MatrixCheckedAt = NeverComputed;
    mutable uint64_t m_MatrixStamp = NeverComputed;
    mutable Matrix4 m_WorldMatrix;
    Ref<Transform> m_Parent;
    /// The watchers here and below; only a change of the watchers reads it.
    int32_t m_WatchedBelow = 0;
    std::vector<Ref<Component>> m_PoseWatchers;
    std::vector<Ref<Transform>> m_Children;
};

constexpr size_t Transform::InlineLineStart() {
    return offsetof(Transform, m_Above);
}

} // namespace engine
