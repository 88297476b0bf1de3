#pragma once

#include <vector>

#include "combat/act/unit_params.h"
#include "combat/projectiles/so_track.h"
#include "engine/base/math.h"

class BaseDirectionLambda;
class Projectile2;
class SOHit;
class SOProjectileSpawnSource;

/// Salvos on a timer: one at once when there is a single one, else a drawn number, one each interval from one
/// interval after the start.
class ShootControllerTimed : public SOTrackController<UnitParams> {
    QUOR_TYPE(ShootControllerTimed);

public:
    EndEventType GetEndEventType() const override;
    float EditorDisplayDuration() const override;
    bool IsValid() const override;
    void OnStart() override;
    void OnCancelled() override {}
    void OnEnd() override {}
    void OnInterrupted() override {}
    bool OnUpdate(float deltaTime) override;

    bool SingleSalvo() const { return m_SalvoMaxCount < 2; }
    int SalvosLeft() const { return m_SalvosLeft; }
    void SetSalvoCounts(int min, int max) { m_SalvoMinCount = min, m_SalvoMaxCount = max; }
    void SetTimeBetweenSalvos(float seconds) { m_TimeBetweenSalvos = seconds; }
    void SetShot(const Ref<Projectile2>& projectile, const Ref<SOHit>& hit) { m_Projectile = projectile, m_Hit = hit; }

protected:
    virtual void OnSalvo() = 0;
    /// One shot from the params' unit at the params' target.
    void Shoot(Vector3 position, Vector3 direction);
    void ShootSalvo();

    Ref<Projectile2> m_Projectile;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    int m_SalvoMinCount = 1;
    int m_SalvoMaxCount = 1;
    float m_TimeBetweenSalvos = 1;
    float m_SalvoTimer = 0;
    int m_SalvosLeft = 1;
};

/// Shots dropped at random places over the room, each salvo a drawn number of them, all in one direction.
class ShootControllerRoom : public ShootControllerTimed {
    QUOR_TYPE(ShootControllerRoom);

public:
    bool IsValid() const override;

protected:
    void OnSalvo() override;

private:
    int m_ShotsMinPerSalvo = 1;
    int m_ShotsMaxPerSalvo = 1;
    float m_MinHorizontal = 0;
    float m_MaxHorizontal = 1;
    float m_MinVertical = 0;
    float m_MaxVertical = 1;
    float m_Height = 1;
    Ref<BaseDirectionLambda> m_Direction;
};

/// Shots in lanes across the room with gaps to escape through.
class ShootControllerRoomLanes : public ShootControllerTimed {
    QUOR_TYPE(ShootControllerRoomLanes);

public:
    enum class LaneAxis { Vertical = 0, Horizontal = 1 };
    /// First and last lane, both included.
    struct Segment {
        QUOR_TYPE(Segment);

        Segment() = default;
        Segment(int firstLane, int lastLane) : first(firstLane), second(lastLane) {}
        bool operator==(const Segment&) const = default;

        int first = 0;
        int second = 0;
    };

    bool IsValid() const override;
    /// The lanes that fire: all of them but the gaps, which are drawn in place and size.
    void FragmentSpawnSegments(std::vector<Segment>& segments, int laneCount, int gapCount) const;
    static int CalculateSegmentSize(const Segment& segment) { return std::max(segment.second - segment.first + 1, 0); }

    void SetGapSizes(int min, int max) { m_MinGapSize = min, m_MaxGapSize = max; }

protected:
    void OnSalvo() override;

private:
    LaneAxis m_LaneAxis = LaneAxis::Vertical;
    float m_MinWidth = 0;
    float m_MaxWidth = 1;
    float m_Start = 0;
    Vector2 m_PositionVariance{0.1f, 0.1f};
    float m_LaneWidth = 0.5f;
    int m_MinGapSize = 2;
    int m_MaxGapSize = 2;
    int m_MinGaps = 1;
    int m_MaxGaps = 1;
    float m_Height = 1;
    Ref<BaseDirectionLambda> m_Direction;
    std::vector<Segment> m_SpawnSegments;
};

/// Runs a salvo controller from an animation tree.
class ShootControllerTrack : public SOTrack<ShootControllerTimed, UnitParams> {
    QUOR_TYPE(ShootControllerTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Shoot; }
};
