#pragma once

#include <cstdint>
#include <vector>

#include "combat/projectiles/projectile_so.h"
#include "engine/base/destroyed_count.h"
#include "engine/base/math.h"
#include "engine/base/prefetch.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class Transform;
} // namespace engine
namespace Core {
class FXInstance;
}

/// A projectile's size for the collision sweep, and its look.
class ProjectileShape : public ProjectileSO {
    QUOR_TYPE(ProjectileShape);

public:
    /// x is the capsule's length, y its radius.
    static inline const SODefinableValue EXTENTS{"Extents", Vector2{1, 1}};
    static inline const SODefinableValue IS_HORIZONTAL{"Is Horizontal", false};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override {}
    virtual void SpawnArt(const SODefinableValues& values, Projectile2& projectile) = 0;
    virtual void Play(const SODefinableValues& values, Projectile2& projectile) = 0;
    virtual void Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) = 0;
    virtual Vector2 Extents(const SODefinableValues& values) const { return values.GetVector2(EXTENTS); }
    virtual void UpdateShape(const SODefinableValues& values, Projectile2& projectile) {}
    /// Whether `UpdateShape` does anything, and the extents change during a flight: a flight calls it and measures
    /// its shape again at each update only then, and otherwise keeps the extents that it measured at its start.
    virtual bool ChangesInFlight() const { return false; }
    /// Whether its extents are the same at every flight of a clone, so that a flight need not measure them again.
    virtual bool KeepsExtents() const { return false; }
    /// The capsule lies across the direction of travel.
    bool Horizontal(const SODefinableValues& values) const { return values.GetBool(IS_HORIZONTAL, nullptr); }
    /// Notes what its next stop (`stopping`) or start reads of other objects, while they are at hand: its projectile
    /// asks for them as that begins.
    virtual void NoteNext(engine::FetchAhead& ahead, bool stopping) const {}

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
};

/// The projectile's own art, with a trail behind it.
class TrailShape : public ProjectileShape {
    QUOR_TYPE(TrailShape);

public:
    static inline const SODefinableValue PROJECTILE_ART{"Projectile Art", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue TRAIL_ART{"Trail Art", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue DESPAWN_FX{"Despawn FX", SODefinableValue::ValueType::SceneObject};

    void SpawnArt(const SODefinableValues& values, Projectile2& projectile) override;
    void Play(const SODefinableValues& values, Projectile2& projectile) override;
    void Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) override;
    /// They are its values', which are the projectile template's own.
    bool KeepsExtents() const override { return true; }
    /// Its own lines, and its kept trail's: its instance, its transform's lines and its renderer's, which a start and
    /// a stop reach each only through the one before.
    void NoteNext(engine::FetchAhead& ahead, bool stopping) const override;

    /// Made once and kept for every flight of the pooled projectile.
    const Ref<engine::SceneObject>& ArtInstance() const { return m_ArtInstance; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;

private:
    /// Whether the kept trail can play the next flight of `trail` under `at` in the effects pool `pool`.
    bool KeptTrailIsFree(int32_t trail, const Ref<engine::Transform>& at, int32_t pool);
    Core::FXInstance* KeptTrail() { return m_KeptTrail.Of(m_TrailInstance); }
    /// Notes where the trail was placed, under a shot of world scale `scale`.
    void NotePlacedTrail(Vector3 scale);
    /// Takes a trail from the pool, at the shot's first flight or once its kept one was taken; out of line, so that
    /// a flight that plays its kept trail again runs a short body.
    [[gnu::noinline]] void SpawnTrail(const Ref<engine::Transform>& at, int32_t pool, Vector3 scale);
    /// Reads the trail's and the despawn effect's templates and the trail's place once: the values are the projectile
    /// template's own, the same at every flight.
    void ReadValues(const SODefinableValues& values);

    // What a stop reads comes first, then what a start reads besides.
    bool m_ValuesRead = false;
    /// The instance ids of the template that trail was spawned from and of the effects pool that holds it, and its use.
    int32_t m_TrailTemplateID = 0;
    int32_t m_TrailPoolID = 0;
    uint32_t m_TrailUseID = 0;
    /// The pooled trail of the present flight; kept after it stops, and played again in place at the next flight
    /// while nobody else has used it since: a trail borrowed anew each flight would be re-parented from shot to shot.
    Ref<Core::FXInstance> m_TrailInstance;
    /// The same as last seen alive: a start and a stop reach it without a visit to its lifetime.
    engine::SeenAlive<Core::FXInstance> m_KeptTrail;
    /// The kept trail's transform, found as it is spawned, for `NoteNext`: an address only, which it would otherwise
    /// read from a line that a start or a stop has not yet visited.
    const engine::Transform* m_TrailPlace = nullptr;
    Ref<engine::SceneObject> m_DespawnFX;
    Ref<engine::SceneObject> m_TrailArt;
    /// Where the trail hangs: behind the capsule.
    Vector3 m_TrailOffset{0};
    /// The trail's local pose and its shot's scale when it was last placed: while they hold, the trail hangs where a
    /// placement would put it again, and it plays again without being moved.
    Vector3 m_TrailLocalPosition{0};
    Quaternion m_TrailLocalRotation{1, 0, 0, 0};
    Vector3 m_TrailPlacedScale{0};
    Ref<engine::SceneObject> m_ArtInstance;
    /// The art's renderers, found when it is made: the art is kept from flight to flight.
    std::vector<Ref<engine::MeshRenderer>> m_ArtRenderers;
};

/// A wall that widens as it travels: two caps at its ends and a stretched piece between them.
class ExpandingShape : public ProjectileShape {
    QUOR_TYPE(ExpandingShape);

public:
    static inline const SODefinableValue CAP_ART{"Cap Art", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue SCALING_ART{"Scaling Art", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue SCALE_FACTOR{"Scale Factor", Vector2{1, 1}};
    static inline const SODefinableValue MAX_SCALE{"Max Scale", Vector2{1, 1}};

    void SpawnArt(const SODefinableValues& values, Projectile2& projectile) override;
    /// Each flight starts at the template's own extents.
    void Play(const SODefinableValues& values, Projectile2& projectile) override;
    void Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) override;
    Vector2 Extents(const SODefinableValues& values) const override;
    /// Grows by "Scale Factor" each second, up to "Max Scale" times the extents.
    void UpdateShape(const SODefinableValues& values, Projectile2& projectile) override;
    bool ChangesInFlight() const override { return true; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;

private:
    void PlaceArt(const SODefinableValues& values);

    Ref<Core::FXInstance> m_CapInstance1;
    Ref<Core::FXInstance> m_CapInstance2;
    Ref<Core::FXInstance> m_ScalingInstance;
    Vector2 m_CurrentScaleFactor{1, 1};
};

/// A beam whose length follows the first thing across it, measured every second update.
class BeamShape : public ProjectileShape {
    QUOR_TYPE(BeamShape);

public:
    static inline const SODefinableValue BEAM_FX{"Beam FX", SODefinableValue::ValueType::SceneObject};

    void SpawnArt(const SODefinableValues& values, Projectile2& projectile) override;
    void Play(const SODefinableValues& values, Projectile2& projectile) override {}
    void Stop(const SODefinableValues& values, Projectile2& projectile, bool kill) override;
    Vector2 Extents(const SODefinableValues& values) const override;
    void UpdateShape(const SODefinableValues& values, Projectile2& projectile) override;
    bool ChangesInFlight() const override { return true; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;

private:
    Ref<Core::FXInstance> m_BeamInstance;
    float m_TargetDistance = 1;
    int m_TimeSlice = 0;
};
