#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/base/guarded.h"
#include "engine/base/kept_cast.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

/// Contact normals steeper than this count as floor or ceiling.
constexpr float FlatNormal = 0.7f;
constexpr float NoMotion = 1.0e-6f;
constexpr int DepenetrationPasses = 2;

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

CollisionFlags FlagOf(Vector3 normal) {
    if (normal.y > FlatNormal) return CollisionFlags::Below;
    if (normal.y < -FlatNormal) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

/// What is left of a motion once it may not go into any of the contact planes met so far: slid along one plane, or
/// along the crease of two.
Vector3 ClipToPlanes(Vector3 motion, const Vector3* planes, int count) {
    const Vector3 newest = planes[count - 1];
    motion -= newest * std::min(Dot(motion, newest), 0.0f);
    if (count < 2 || Dot(motion, planes[0]) >= 0) return motion;
    const Vector3 crease = Cross(planes[0], newest);
    if (SqrMagnitude(crease) < NoMotion) return {};
    const Vector3 along = Normalized(crease);
    return along * Dot(motion, along);
}

} // namespace

Vector3 CharacterController::WorldCenter() const {
    const Transform& transform = *GetTransform();
    return transform.Position() + Center() * transform.WorldScale();
}

void CharacterController::SetRadius(float radius) {
    if (std::exchange(m_Radius, radius) != radius) MarkShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (std::exchange(m_Height, height) != height) MarkShapeChanged();
}

void CharacterController::MakeRoomForHits() {
    m_Hits.reserve(MaxSlides);
}

inline bool CharacterController::MayHaveListeners() const {
    return !m_Listeners.empty() || m_ListenersStamp != GetSceneObject()->ComponentsStamp();
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    // A move records a hit at each slide: the room for them all is made at the first move, not at the first crowd
    // that a long fight packs in front of it.
    if (m_Hits.capacity() < static_cast<size_t>(MaxSlides)) [[unlikely]]
        MakeRoomForHits();
    m_HitCount = 0;
    m_Flags = CollisionFlags::None;
    m_Blocked = false;
    m_LastMotion = {};
    auto& world = PhysicsWorld::Get();
    world.Sync();
    if (!world.ObjectOf(*this) || !IsFinite(motion)) [[unlikely]] {
        m_Hits.clear();
        return m_Flags;
    }

    const Transform& transform = *GetTransform();
    const Vector3 start = transform.Position();
    // Every query of the move filters alike: its layer cannot change before the listeners hear of it.
    const QueryFilter filter = Filter();
    // The contacts and the sweeps of the move all lie within its reach of the capsule: one gather serves them while
    // nothing moves, which a push out of a contact ends (a move that meets something slides twice, and three queries
    // of the kept list cost less than three gathers). A hair more covers the rounding of the sweeps' boxes.
    world.KeepCandidates(*this, Magnitude(motion) + m_SkinWidth + 0.01f, filter.LayerMask, true, OwnProxies());
    const Vector3 end = Slide(Depenetrate(start, filter), motion, filter);
    if (m_HitCount < m_Hits.size()) [[unlikely]]
        m_Hits.erase(m_Hits.begin() + m_HitCount, m_Hits.end());
    world.ForgetCandidates();
    GetTransform()->SetPosition(end);
    world.SyncOne(*this);
    m_LastMotion = end - start;
    m_Blocked = !m_Hits.empty() && m_Pinned;
    // Most rooms hold no listener at all, and in one that does, most controllers' objects hold none.
    if (!m_Hits.empty() && IControllerHitListener::AnyExist() && MayHaveListeners()) TellListeners();
    return m_Flags;
}

QueryFilter CharacterController::Filter() const {
    return {.LayerMask = PhysicsSettings::GetLayerCollisionMask(Layer()),
            .Triggers = QueryTriggers::Ignore,
            .Ignore = GetSceneObject().Get()};
}

Vector3 CharacterController::Depenetrate(Vector3 position, const QueryFilter& filter) {
    auto& world = PhysicsWorld::Get();
    for (int pass = 0; pass < DepenetrationPasses; ++pass) {
        CollectContacts(*this, filter, m_Contacts);
        Vector3 push;
        for (const ColliderContact& contact : m_Contacts) push += contact.Normal * contact.Depth;
        if (SqrMagnitude(push) < NoMotion * NoMotion) break;
        position += push;
        GetTransform()->SetPosition(position);
        world.SyncOne(*this);
    }
    return position;
}

Vector3 CharacterController::Slide(Vector3 position, Vector3 motion, const QueryFilter& filter) {
    const Vector3 scale = GetTransform()->WorldScale();
    const float radius = m_Radius * std::max(std::abs(scale.x), std::abs(scale.z));
    const float halfSegment = std::max(m_Height * std::abs(scale.y) * 0.5f - radius, 0.0f);
    const Vector3 offset = Center() * scale;
    Vector3 planes[2];
    int planeCount = 0;
    m_Pinned = false;
    for (int slide = 0; slide < MaxSlides; ++slide) {
        const float length = Magnitude(motion);
        if (length < NoMotion) break;
        const Vector3 direction = motion / length;
        const Vector3 center = position + offset;
        RaycastHit hit;
        if (!Physics::CapsuleCast(center - Axis::Up * halfSegment, center + Axis::Up * halfSegment, radius, direction,
                                  length + m_SkinWidth, filter, hit)) {
            position += motion;
            break;
        }
        const float travel = std::clamp(hit.Distance - m_SkinWidth, 0.0f, length);
        position += direction * travel;
        RecordHit(hit, direction, length);
        if (planeCount == 2) {
            planes[0] = planes[1];
            planeCount = 1;
        }
        planes[planeCount++] = hit.Normal;
        motion = ClipToPlanes(motion - direction * travel, planes, planeCount);
        m_Pinned = SqrMagnitude(motion) < NoMotion * NoMotion;
    }
    return position;
}

void CharacterController::RecordHit(const RaycastHit& hit, Vector3 direction, float length) {
    m_Flags |= FlagOf(hit.Normal);
    if (m_HitCount == m_Hits.size()) m_Hits.emplace_back();
    ControllerColliderHit& slot = m_Hits[m_HitCount++];
    // A mob that slides along the same neighbour move after move meets it at the same place in the list: the
    // reference stays, and the neighbour's count, on a line that nothing else of the move reads, is not touched.
    if (!(slot.Collider == hit.Collider)) slot.Collider = hit.Collider;
    slot.Point = hit.Point;
    slot.Normal = hit.Normal;
    slot.MoveDirection = direction;
    slot.MoveLength = length;
}

void CharacterController::TellListeners() {
    if (Listeners().empty()) return;
    // A listener may move this controller again, which starts a new list of hits, or change the components, which
    // starts a new list of listeners: both are read by index, and each entry is copied before it is used.
    for (size_t i = 0; i < m_Hits.size(); ++i) {
        const ControllerColliderHit hit = m_Hits[i];
        for (size_t l = 0; l < Listeners().size(); ++l) {
            const KeptListener listening = m_Listeners[l];
            if (!listening.Owner->IsActiveAndEnabled()) continue;
            RunGuarded([&] { listening.Listener->OnControllerColliderHit(hit); });
        }
    }
}

const std::vector<CharacterController::KeptListener>& CharacterController::Listeners() {
    const SceneObject& object = *GetSceneObject();
    if (m_ListenersStamp == object.ComponentsStamp()) return m_Listeners;
    m_ListenersStamp = object.ComponentsStamp();
    m_Listeners.clear();
    for (const Ref<Component>& component : object.Components()) {
        auto* const listener = KeptCast<IControllerHitListener>(component.Get());
        auto* const behaviour = listener ? KeptCast<Behaviour>(listener) : nullptr;
        if (behaviour) m_Listeners.push_back({listener, behaviour});
    }
    return m_Listeners;
}

std::span<const uint32_t> CharacterController::OwnProxies() {
    const uint64_t stamp = PhysicsWorld::Get().MembershipStamp();
    if (m_OwnProxiesStamp != stamp) [[unlikely]]
        FindOwnProxies(stamp);
    return {m_OwnProxies.data(), m_OwnProxyCount};
}

void CharacterController::FindOwnProxies(uint64_t stamp) {
    auto& world = PhysicsWorld::Get();
    m_OwnProxiesStamp = stamp;
    m_OwnProxyCount = 0;
    // A collider that joins later, or one past the first few, is turned away by the filter as before.
    for (const Ref<Component>& component : GetSceneObject()->Components()) {
        auto* const collider = KeptCast<Collider>(component.Get());
        uint32_t number = 0;
        if (!collider || m_OwnProxyCount == m_OwnProxies.size() || !world.TryProxyNumber(*collider, number)) continue;
        m_OwnProxies[m_OwnProxyCount++] = number;
    }
}

} // namespace engine

QUOR_FLAG_ENUM(engine::CollisionFlags, None, Sides, Above, Below);

QUOR_REGISTER(engine::CharacterController) {
    QUOR_FIELDS(m_Radius, m_Height, m_SkinWidth);
}
