#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pools/pool_behaviour.h"
#include "engine/base/math.h"

namespace engine {
class Transform;
}
class Projectile2;

/// What an update reads and writes of one flight, apart from its `Projectile2`, its motion and its transform: a
/// thousand shots are updated a frame, and a shot whose update reads its own record and its transform's pose waits on
/// two visits to memory for the record, where the objects' own fields lie scattered over many lines of the heap. The
/// records lie side by side in blocks, in the order in which the shots were made, which is the order of the pool's
/// walk. A shot's other state, and what only some updates need (the trigger context, the shape, the warheads), stays
/// in its objects. A record starts a pair of lines, which a processor fetches together.
struct alignas(128) ShotFlight {
    /// How a step moves the shot when its motion has nothing to decide: the motion sets the kind at a flight's start,
    /// and a step of a plain kind does not visit the motion.
    enum class Step : uint8_t {
        /// The motion's own step.
        Motion,
        /// Along `Velocity`.
        Line,
        /// Along the way that it faces, at the motion's speed: `Ahead` a second.
        Heading,
    };

    /// The record whose `Drive` this is.
    static ShotFlight& Of(PoolDriveState& drive) {
        return *reinterpret_cast<ShotFlight*>(reinterpret_cast<char*>(&drive) - offsetof(ShotFlight, Drive));
    }
    static const ShotFlight& Of(const PoolDriveState& drive) {
        return *reinterpret_cast<const ShotFlight*>(reinterpret_cast<const char*>(&drive) -
                                                    offsetof(ShotFlight, Drive));
    }

    // The pose, as the last step left it.
    /// `Transform::PoseStamp` of the shot's transform just after the last step placed it, 0 before a flight's first
    /// step: while the transform's stamp is still that, nothing has moved or turned it or its parents since, and the
    /// pose below is the transform's.
    uint64_t Stamp = 0;
    /// The world rotation, when `RotationKnown`.
    Quaternion Rotation{1, 0, 0, 0};
    Vector3 Previous{0};
    Vector3 Current{0};
    /// The way that the shot was last turned to face.
    Vector3 FacedDirection{0};
    /// What the pool's walks read in place of asking the shot whether it flies (`Projectile2::DriveState`).
    PoolDriveState Drive;
    /// The world position is the local one (`ProjectileMotion::StandsAsLocal`).
    bool AsLocal : 1 = false;
    /// The step did not turn the shot, so `Rotation` is the world rotation that it left.
    bool RotationKnown : 1 = false;
    /// `Rotation` is the one that the motion last turned the shot to.
    bool RotationIsFaced : 1 = false;
    /// The shot's context was original (`ProjectileContext::OriginalProjectile`) as the flight was set up, and nothing
    /// has been handed a way to change it since: a first sweep asks the record, not the context's lines.
    bool KnownOriginal : 1 = false;
    Step StepKind = Step::Motion;

    // The flight.
    /// The shot's own transform, which goes with it.
    engine::Transform* Transform = nullptr;
    /// The shot whose record this is, once it has handed out `Drive`: a step driven from the record reaches it
    /// through this, and only for what the record does not hold.
    Projectile2* Shot = nullptr;
    union {
        /// For `Step::Line`.
        Vector3 Velocity{0};
        /// For `Step::Heading`: the way that `Rotation` faces, times the speed, in that order, as the step computes
        /// it; worked out again whenever `Rotation` is read, so a step that turns nothing does not rotate a vector.
        Vector3 Ahead;
    };
    float LifeTime = 0;
    int32_t LayerMask = 0;
    /// The width of the sweep's band across the way (`CollisionTrigger::SweepBand`), and its depth along it.
    float SweepWidth = 0;
    float SweepDepth = 0;
    Rect Bounds{0, 0, 100, 100};
    int8_t TimeSlice = 0;
    // Flags, a bit each, so that the record keeps to its two lines.
    bool Active : 1 = true;
    /// The template turns its shots to face their way.
    bool UpdateRotation : 1 = true;
    /// Something may have been written into the trigger context since it was last cleared.
    bool TriggerContextUsed : 1 = true;
    bool ShapeChanges : 1 = false;
    /// Every trigger of the flight passes only on what its sweep met.
    bool TriggersWaitForHit : 1 = false;
    bool FirstFrame : 1 = true;
    bool Destroyed : 1 = false;
    /// The band was worked out from the shape's extents.
    bool BandKnown : 1 = false;
    /// The gaps between the band's rays (`CollisionTrigger::SweepBand::Gaps`), worked out with the band; 0 when there
    /// are too many to keep here, which a sweep then counts again.
    uint16_t SweepGaps = 0;
};
static_assert(sizeof(ShotFlight) == 128, "a flight's record fills two lines of memory");

/// One shot's hold on a record: it takes a fresh one as it is made, a copy too, and gives it back as it goes. Taken
/// and given back on the main thread only.
class ShotFlightHold {
public:
    ShotFlightHold();
    ShotFlightHold(const ShotFlightHold&) : ShotFlightHold() {}
    ShotFlightHold& operator=(const ShotFlightHold&) { return *this; }
    ~ShotFlightHold();

    ShotFlight& operator*() const { return *m_Flight; }
    ShotFlight* operator->() const { return m_Flight; }
    /// From now on the record is not handed out again as the hold goes: a pool may go on reading it.
    void KeepAfterward() { m_GivesBack = false; }

private:
    ShotFlight* m_Flight;
    bool m_GivesBack = true;
};
