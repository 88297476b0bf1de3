#include "engine/scene/transform.h"

#include <cstring>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/kept_cast.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/moved_poses.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

std::vector<Ref<Transform>>& MovedTransforms() {
    return MovedWatchedTransforms();
}

/// A local pose that places a child exactly where its parent is (as an effect's or a model's root often does): the
/// child's world pose and matrix are then the parent's, which is what the walk and the product would give.
bool IsIdentity(Vector3 position, Quaternion rotation, Vector3 scale) {
    return position == Vector3(0.0f) && rotation.w == 1 && rotation.x == 0 && rotation.y == 0 && rotation.z == 0 &&
           scale == Vector3(1.0f);
}

bool IsIdentity(const Matrix4& matrix) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (matrix[column][row] != (column == row ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

Vector3 DivideOrZero(Vector3 value, Vector3 divisor) {
    for (int axis = 0; axis < 3; ++axis) value[axis] = divisor[axis] == 0 ? 0 : value[axis] / divisor[axis];
    return value;
}

} // namespace

void Transform::SetParent(const Ref<Transform>& parent, bool keepWorldPose) {
    const Ref<Transform> self = this;
    const Ref<Transform> next = parent ? parent : nullptr;
    if (next == m_Parent || IsDestroyed()) return;
    if (next && next->IsChildOf(self)) throw InvalidOperationException("'" + Name() + "' cannot be its own ancestor");

    const Vector3 position = keepWorldPose ? Position() : Vector3();
    const Quaternion rotation = keepWorldPose ? Rotation() : Quaternion();
    const Vector3 scale = keepWorldPose ? WorldScale() : Vector3();
    const Ref<Scene> scene = GetSceneObject()->GetScene();
    const Ref<Transform> previous = m_Parent;

    Unlink();
    GetSceneObject()->LeaveScene();
    m_Parent = next;
    m_Up = next.Get();
    LinkAbove();
    if (next) next->CountWatched(m_WatchedBelow);
    MarkPoseChanged();
    if (next) {
        next->m_Children.push_back(self);
        next->m_SceneObject->ChildAdded(*m_SceneObject);
        next->OnChildrenChanged();
    }
    OnParentChanged();
    if (keepWorldPose) {
        SetPositionAndRotation(position, rotation);
        SetLocalScale(next ? DivideOrZero(scale, next->WorldScale()) : scale);
    }

    const bool wasActive = GetSceneObject()->ActiveInHierarchy();
    if (!next && scene) scene->Add(GetSceneObject());
    GetSceneObject()->RefreshActivation();
    if (wasActive) Notify(&Behaviour::OnTransformParentChanged, true);
    if (previous) previous->Notify(&Behaviour::OnTransformChildrenChanged, false);
    if (next) next->Notify(&Behaviour::OnTransformChildrenChanged, false);
}

void Transform::Notify(void (Behaviour::*callback)(), bool withDescendants) {
    const SceneObject& object = *GetSceneObject();
    if (!object.ActiveInHierarchy()) return;
    // The transform, always the first component, is no behaviour. The cast is asked of every component of each
    // moved object and of both its parents, so its answer is kept per class.
    for (size_t i = 1; i < object.Components().size(); ++i) {
        Behaviour* const found = KeptCast<Behaviour>(object.Components()[i].Get());
        if (!found || !found->IsActiveAndEnabled()) continue;
        // A callback may remove the behaviour from its object.
        const Ref<Behaviour> behaviour = found;
        behaviour->Call(callback);
    }
    for (size_t i = 0; withDescendants && i < m_Children.size(); ++i) m_Children[i]->Notify(callback, true);
}

void Transform::Unlink() {
    const Ref<Transform> parent = std::exchange(m_Parent, nullptr);
    m_Up = nullptr;
    if (!parent.Get()) return;
    LinkAbove();
    parent->CountWatched(-m_WatchedBelow);
    RemoveFirst(parent->m_Children, this);
    if (SceneObject* object = parent->m_SceneObject.Get()) object->ChildRemoved(*m_SceneObject);
    parent->OnChildrenChanged();
}

void Transform::TearDown() {
    const Ref<Transform> parent = m_Parent;
    Unlink();
    // Without its parent its world pose is another one, and a pose kept below it must not pass its check.
    m_PoseStamp = ++s_LatestPoseStamp;
    // The list must not keep it past its release.
    if (std::exchange(m_ListedAsMoved, false)) RemoveFirst(MovedTransforms(), this);
    if (parent) parent->Notify(&Behaviour::OnTransformChildrenChanged, false);
}

Ref<Transform> Transform::Root() {
    return m_Parent ? m_Parent->Root() : this;
}

bool Transform::IsChildOf(const Ref<Transform>& ancestor) const {
    return ancestor == this || (m_Parent && m_Parent->IsChildOf(ancestor));
}

Ref<Transform> Transform::GetChild(int index) const {
    return At(m_Children, index);
}

Ref<Transform> Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const Ref<Transform>& child : m_Children) {
        if (child->Name() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        if (Ref<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Ref<Transform> Transform::FindDescendant(std::string_view name) const {
    for (const Ref<Transform>& child : m_Children) {
        if (child->Name() == name) return child;
        if (Ref<Transform> found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (m_Parent) return IndexOf(m_Parent->m_Children, this);
    const Ref<Scene> scene = GetSceneObject()->GetScene();
    return scene ? IndexOf(scene->Roots(), GetSceneObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& siblings = m_Parent->m_Children;
    const auto from = siblings.begin() + SiblingIndex();
    const auto to = siblings.begin() + std::clamp(index, 0, CountOf(siblings) - 1);
    if (from == to) return;
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    m_Parent->m_SceneObject->ChildMoved(static_cast<size_t>(from - siblings.begin()),
                                        static_cast<size_t>(to - siblings.begin()));
    m_Parent->OnChildrenChanged();
    m_Parent->Notify(&Behaviour::OnTransformChildrenChanged, false);
}

void Transform::LocalPoseMoved(bool toIdentity) {
    if (m_Watched && !std::exchange(m_ListedAsMoved, true)) MovedTransforms().emplace_back(this);
    if (m_LocalIdentity || toIdentity) TakeIdentity();
    if (m_HearsLocal) OnLocalChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(m_LocalScale, scale) != scale) {
        MarkPoseChanged();
        if (m_LocalIdentity || scale == Vector3(1.0f)) TakeIdentity();
        if (m_HearsLocal) OnLocalChanged();
    }
}

void Transform::MarkPoseChanged() {
    m_PoseStamp = ++s_LatestPoseStamp;
    if (m_Watched && !std::exchange(m_ListedAsMoved, true)) MovedTransforms().emplace_back(this);
}

void Transform::TakeIdentity() {
    const bool identity = IsIdentity(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (std::exchange(m_LocalIdentity, identity) != identity) RelinkBelow();
}

void Transform::OnAfterDeserialize() {
    TakeIdentity();
}

void Transform::LinkAbove() {
    const Transform* parent = m_Up;
    m_Above = parent && parent->m_Up && parent->m_LocalIdentity ? parent->m_Above : parent;
    if (!m_LocalIdentity) return RelinkBelow();
    // The stamps of those below that pass over this one no longer take its own, which marks the move: every one of
    // them down to the first that stand apart has other parents above it now, and takes a new stamp, whether or not
    // the transform above it is another one (a collider keeps its chain of parents by its stamp).
    const auto renew = [](const auto& self, const Transform& at, const Transform* above) -> void {
        for (const Ref<Transform>& child : at.m_Children) {
            Transform& below = *child;
            below.m_Above = above;
            below.m_PoseStamp = ++s_LatestPoseStamp;
            if (below.m_LocalIdentity) self(self, below, above);
        }
    };
    renew(renew, *this, m_Up ? m_Above : this);
}

void Transform::RelinkBelow() {
    // A transform at the identity passes on what lies above it; a root, or one that stands apart, itself.
    const Transform* const above = m_Up && m_LocalIdentity ? m_Above : this;
    for (const Ref<Transform>& child : m_Children) {
        Transform& below = *child;
        if (below.m_Above == above) continue;
        below.m_Above = above;
        // Its chain is another one, whose highest stamp may be lower than the one it had.
        below.m_PoseStamp = ++s_LatestPoseStamp;
        if (below.m_LocalIdentity) below.RelinkBelow();
    }
}

uint64_t Transform::RefreshWorld() const {
    if (m_WorldCheckedAt == s_LatestPoseStamp) return m_WorldStamp;
    m_WorldCheckedAt = s_LatestPoseStamp;
    // The world pose of the parent is the one of the transform above, as all in between stand at the identity.
    const Transform* parent = m_Above;
    // The stamps only rise, so the chain's highest one changes with any change along it.
    const uint64_t stamp = parent ? std::max(m_PoseStamp, parent->RefreshWorld()) : m_PoseStamp;
    if (stamp == m_WorldStamp) return stamp;
    const bool identity = m_LocalIdentity;
    if (parent && identity) {
        m_WorldRotation = parent->m_WorldRotation;
        m_WorldScale = parent->m_WorldScale;
        m_WorldPosition = parent->m_WorldPosition;
        m_ChainIsIdentity = parent->m_ChainIsIdentity;
    } else if (parent) {
        m_WorldRotation = parent->m_WorldRotation * m_LocalRotation;
        m_WorldScale = parent->m_WorldScale * m_LocalScale;
        m_WorldPosition = parent->KeptTransformPoint(m_LocalPosition);
        m_ChainIsIdentity = false;
    } else {
        m_WorldRotation = m_LocalRotation;
        m_WorldScale = m_LocalScale;
        m_WorldPosition = m_LocalPosition;
        m_ChainIsIdentity = identity;
    }
    m_WorldStamp = stamp;
    return stamp;
}

Vector3 Transform::KeptTransformPoint(Vector3 local) const {
    // The same steps as `TransformPoint`, in its order, so the point is the same to the bit.
    Vector3 point = local;
    for (const Transform* at = this; at && !at->m_ChainIsIdentity; at = at->m_Above) {
        if (at->m_LocalIdentity) continue;
        point = at->m_LocalPosition + at->m_LocalRotation * (point * at->m_LocalScale);
    }
    return point;
}

uint64_t Transform::RefreshMatrixChain() const {
    const uint64_t latest = s_LatestPoseStamp;
    // The chain up to the first transform checked since the latest move, then each brought up to date below its
    // parent, from the top down: what a call on each from the root down would do, without a call for each. A chain
    // deeper than the list goes on from where the list ends.
    constexpr int Listed = 16;
    const Transform* chain[Listed];
    int count = 0;
    const Transform* above = this;
    do {
        chain[count++] = above;
        above = above->m_Above;
    } while (above && above->m_MatrixCheckedAt != latest && count < Listed);
    uint64_t stamp = above ? above->RefreshMatrix() : 0;
    while (count > 0) {
        const Transform& at = *chain[--count];
        at.m_MatrixCheckedAt = latest;
        // The parent's matrix is the one of the transform above, as all in between stand at the identity.
        const Transform* parent = at.m_Above;
        // The stamps only rise, so the chain's highest one changes with any change along it.
        stamp = parent ? std::max(at.m_PoseStamp, stamp) : at.m_PoseStamp;
        if (stamp == at.m_MatrixStamp) continue;
        at.m_MatrixStamp = stamp;
        if (parent && at.m_LocalIdentity) {
            std::memcpy(&at.m_WorldMatrix, &parent->m_WorldMatrix, sizeof(Matrix4));
            at.m_MatrixIsIdentity = parent->m_MatrixIsIdentity;
            continue;
        }
        if (!parent || parent->m_MatrixIsIdentity) {
            // A pool's or a room's root at the origin: the product is the local matrix.
            at.m_WorldMatrix = at.LocalMatrix();
        } else {
            at.m_WorldMatrix = parent->m_WorldMatrix * at.LocalMatrix();
        }
        at.m_MatrixIsIdentity = IsIdentity(at.m_WorldMatrix);
    }
    return stamp;
}

void Transform::AddPoseWatcher(Component& watcher) {
    m_PoseWatchers.emplace_back(&watcher);
    CountWatched(1);
}

void Transform::RemovePoseWatcher(Component& watcher) {
    if (RemoveFirst(m_PoseWatchers, &watcher)) CountWatched(-1);
}

void Transform::CountWatched(int32_t count) {
    if (count == 0) return;
    for (Transform* up = this; up; up = up->m_Parent.Get()) {
        up->m_WatchedBelow += count;
        up->m_Watched = up->m_WatchedBelow > 0;
    }
}

void Transform::TakeMovedWatchers(std::vector<Ref<Component>>& watchers) {
    auto& moved = MovedTransforms();
    for (const Ref<Transform>& transform : moved) {
        transform->m_ListedAsMoved = false;
        transform->CollectWatchers(watchers);
    }
    moved.clear();
}

void Transform::CollectWatchers(std::vector<Ref<Component>>& watchers) const {
    if (m_WatchedBelow == 0) return;
    watchers.insert(watchers.end(), m_PoseWatchers.begin(), m_PoseWatchers.end());
    for (const Ref<Transform>& child : m_Children) child->CollectWatchers(watchers);
}

// The transform above answers as the parent would: those in between stand at the identity and pass the point and
// the rotation through unchanged.
void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_Above ? m_Above->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(m_Above ? Inverse(m_Above->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::WorldScale() const {
    RefreshWorld();
    return m_WorldScale;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    SetRotation(LookRotation(target - Position(), up));
}

Matrix4 Transform::LocalMatrix() const {
    // The scale ends the line of memory that the walks up the chain read. The compiler would read each of its floats
    // as four lanes, and so run into the next line (the kept world pose) and wait on it there: they are read one at a
    // time, which it must not widen.
    const volatile float* scale = &m_LocalScale.x;
    return TRS(LocalPosition(), m_LocalRotation, Vector3(scale[0], scale[1], scale[2]));
}

Matrix4 Transform::LocalToWorld() const {
    // One at the identity has the matrix of the transform above, which is kept; its own is not brought up to date.
    const Transform& kept = m_Above && m_LocalIdentity ? *m_Above : *this;
    kept.RefreshMatrix();
    return kept.m_WorldMatrix;
}

Matrix4 Transform::MatrixFromParents() const {
    // What `RefreshMatrix` would keep for the transform whose matrix is this one's: a root's or one's below a parent
    // whose matrix is the identity is its local matrix, and any other's the product with the parent's.
    const Transform& at = m_Above && m_LocalIdentity ? *m_Above : *this;
    const Transform* parent = at.m_Above;
    if (!parent) return at.LocalMatrix();
    parent->RefreshMatrix();
    return parent->m_MatrixIsIdentity ? at.LocalMatrix() : parent->m_WorldMatrix * at.LocalMatrix();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // A field added among these pushes the walks' reads of each transform (this one's, `PositionFromParents`) onto a
    // second line of memory.
    static_assert(offsetof(Transform, m_LocalScale) + sizeof(Vector3) - offsetof(Transform, m_Above) <= 64);
    // A pool's or a model's root often stands at the origin unturned; the point is then the same in its parent, and
    // the walk passes over it.
    Vector3 point = local;
    for (const Transform* at = this; at; at = at->m_Above) {
        if (!at->m_LocalIdentity) point = at->m_LocalPosition + at->m_LocalRotation * (point * at->m_LocalScale);
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // What stands at the identity in between passes the point through.
    const Vector3 inParent = m_Above ? m_Above->InverseTransformPoint(world) : world;
    if (m_LocalIdentity) return inParent;
    return DivideOrZero(Inverse(m_LocalRotation) * (inParent - LocalPosition()), m_LocalScale);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 inParent = m_LocalRotation * (local * m_LocalScale);
    return m_Up ? m_Up->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    const Vector3 inParent = m_Up ? m_Up->InverseTransformVector(world) : world;
    return DivideOrZero(Inverse(m_LocalRotation) * inParent, m_LocalScale);
}

} // namespace engine

QUOR_REGISTER(engine::Transform) {
    QUOR_FIELD(m_LocalPosition).Key("position");
    QUOR_FIELD(m_LocalRotation).Key("rotation");
    QUOR_FIELD(m_LocalScale).Key("scale");
}
