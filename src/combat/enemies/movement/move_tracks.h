#pragma once

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/stats/stat_value.h"

class BaseDirectionLambda;
class BaseLocator;
class EnemyMoveBehaviour;
class PlayerMoveBehaviour;
class Projection;
class UnitMove;

/// Walks a mob to the destination that its behaviour tree sent, for as long as the walk lasts.
class MoveTrack : public UnitTrack<MoveParams> {
    QUOR_TYPE(MoveTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Move; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override;
    void OnInterrupted() override;
    bool ForceMaster() const override { return true; }

private:
    void RemoveSpeedOverride();

    Ref<EnemyMoveBehaviour> m_MoveBehaviour;
    Ref<UnitMove> m_Move;
    float m_OverrideSpeed = -1;
    bool m_Instant = false;
    bool m_UpdateRotation = true;
    int32_t m_SpeedStatHandle = 0;
};

/// Pushes the unit forward a distance over the track's time, after a delay: lunges, dashes, knock-overs.
class MoveDistanceTrack : public UnitTrack<UnitParams>, public IMoveProvider {
    QUOR_TYPE(MoveDistanceTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Move; }
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }
    Vector3 GetVelocity() override;
    float Speed() const { return m_Speed; }

protected:
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override { ClearProvider(); }
    void OnInterrupted() override { ClearProvider(); }
    void ClearProvider();

    StatValue::Unit::Float m_Distance{5};
    StatValue::Unit::Float m_MoveDelay{0};
    float m_Timer = 0;
    float m_Speed = 1;
    /// No push time is left after the delay; the track then pushes nothing.
    bool m_NoPush = false;
};

/// A push that first shows where it will go on the ground.
class MoveDistanceWithProjectionTrack : public MoveDistanceTrack {
    QUOR_TYPE(MoveDistanceWithProjectionTrack);

public:
    void SetProjection(const Ref<Projection>& projection) { m_Projection = projection; }
    void SetProjectTargetFX(const Ref<engine::SceneObject>& effect) { m_ProjectTargetFX = effect; }
    /// The telegraph of the last push; it is left to end by itself.
    const Ref<Projection>& ProjectionInstance() const { return m_ProjectionInstance; }

protected:
    void OnStart() override;

private:
    Ref<Projection> m_Projection;
    float m_ProjectionHeight = 0.3f;
    Ref<engine::SceneObject> m_ProjectTargetFX;
    Ref<BaseLocator> m_Locator;
    Ref<Projection> m_ProjectionInstance;
};

/// Pushes the unit a distance along a direction of the graph over the track's unscaled time.
class MoveDistance2Track : public UnitTrack<UnitParams>, public IMoveProvider {
    QUOR_TYPE(MoveDistance2Track);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Move; }
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }
    Vector3 GetVelocity() override;

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override { ClearProvider(); }
    void OnInterrupted() override { ClearProvider(); }

private:
    void ClearProvider();

    Ref<BaseDirectionLambda> m_Direction;
    StatValue::Unit::Float m_Distance{5};
    float m_Speed = 1;
};

/// Lets the stick move the player while its node plays.
class MovePlayerTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(MovePlayerTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Move; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }
    bool ForceSlave() const override { return true; }

private:
    bool m_SetRotationFromMove = true;
    Ref<PlayerMoveBehaviour> m_MoveBehaviour;
};
