#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflect/enum.h"

namespace engine {

/// Where the last move of a controller met something.
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
QUOR_FLAG_OPERATORS(CollisionFlags);

/// One collider that a move ran into.
struct ControllerColliderHit {
    Ref<engine::Collider> Collider;
    Vector3 Point;
    /// Of the surface that was met, pointing back at the controller.
    Vector3 Normal;
    /// The direction and length of the motion that ran into it.
    Vector3 MoveDirection;
    float MoveLength = 0;
};

/// The components of a controller's scene object that implement this hear of every collider that a move ran into,
/// once the move is over.
class IControllerHitListener : public virtual Object {
public:
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;

    /// Whether any object that listens exists, live or not: while none does, a move has no one to tell.
    static bool AnyExist() { return s_Count.load(std::memory_order_relaxed) != 0; }

protected:
    IControllerHitListener() { s_Count.fetch_add(1, std::memory_order_relaxed); }
    IControllerHitListener(const IControllerHitListener&) : IControllerHitListener() {}
    IControllerHitListener& operator=(const IControllerHitListener&) = default;
    ~IControllerHitListener() override { s_Count.fetch_sub(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<int64_t> s_Count{0};
};

/// An upright capsule that moves by a displacement and slides along the solid colliders in its way: those on layers
/// that collide with its own, that are no trigger and that belong to no part of its own scene object. It keeps
/// `SkinWidth` away from them. There is no gravity and nothing climbs: a move down stops on a floor collider, if
/// there is one. Other queries see it as a capsule collider. It ignores the rotation of its transform.
class CharacterController : public Collider {
    QUOR_TYPE(CharacterController);

public:
    static constexpr int MaxSlides = 5;

    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    /// The centre is offset by the world scale, but not turned.
    Vector3 WorldCenter() const override;
    Quaternion WorldRotation() const override { return {}; }

    /// Moves the transform. A controller that is not in the world does not move.
    CollisionFlags Move(Vector3 motion);

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    /// From end to end; one shorter than the diameter is a sphere.
    float Height() const { return m_Height; }
    void SetHeight(float height);
    float SkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float skin) { m_SkinWidth = skin; }

    /// Of the last move.
    CollisionFlags GetCollisionFlags() const { return m_Flags; }
    bool IsGrounded() const { return HasFlag(m_Flags, CollisionFlags::Below); }
    /// The last move ended against something that left it no way on: a wall met head-on, or a corner.
    bool IsBlocked() const { return m_Blocked; }
    /// What the last move ran into, in order.
    const std::vector<ControllerColliderHit>& Hits() const { return m_Hits; }
    /// How far the last move took it.
    Vector3 LastMotion() const { return m_LastMotion; }

private:
    QueryFilter Filter() const;
    Vector3 Depenetrate(Vector3 position, const QueryFilter& filter);
    Vector3 Slide(Vector3 position, Vector3 motion, const QueryFilter& filter);
    void RecordHit(const RaycastHit& hit, Vector3 direction, float length);
    // What only some moves need stays out of the move's own code: the first move's room for hits, the listeners of a
    // move that met something while any listener exists, and a search for its own proxies once the world has changed.
    [[gnu::noinline]] void MakeRoomForHits();
    [[gnu::noinline]] void TellListeners();
    /// A listening behaviour of its object, enabled or not, with its behaviour half.
    struct KeptListener {
        Ref<IControllerHitListener> Listener;
        Ref<Behaviour> Owner;
    };
    /// The listening behaviours among the components of its object, found again only when those change: a mob that
    /// slides along its neighbours meets several of them in each move.
    const std::vector<KeptListener>& Listeners();
    /// False while the listeners found last stand and are none: a move then calls nothing to tell.
    bool MayHaveListeners() const;
    /// The proxies of the colliders of its own scene object that are in the world, itself among them (the first few):
    /// its queries turn them all away, so what it keeps of the broadphase for a move leaves them out. Found again only
    /// when an object has joined or left the world since, as a proxy's number then may name another collider.
    std::span<const uint32_t> OwnProxies();
    [[gnu::noinline]] void FindOwnProxies(uint64_t stamp);

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_SkinWidth = 0.02f;
    CollisionFlags m_Flags = CollisionFlags::None;
    bool m_Blocked = false;
    bool m_Pinned = false;
    /// How many of `m_Hits` the move under way has written: it writes over the last move's in place.
    uint8_t m_HitCount = 0;
    Vector3 m_LastMotion;
    std::vector<ControllerColliderHit> m_Hits;
    std::vector<ColliderContact> m_Contacts;
    std::vector<KeptListener> m_Listeners;
    std::optional<uint32_t> m_ListenersStamp;
    std::array<uint32_t, 4> m_OwnProxies{};
    uint32_t m_OwnProxyCount = 0;
    std::optional<uint64_t> m_OwnProxiesStamp;
};

} // namespace engine
