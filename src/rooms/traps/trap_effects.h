#pragma once

#include <optional>
#include <string>

#include "combat/space/hit_box_shapes.h"
#include "engine/base/curve.h"
#include "rooms/traps/room_item_trap.h"
#include "rooms/traps/trap.h"
#include "rooms/traps/trap_effect_animator_controller.h"

class SOHit;
namespace Core {
class FXInstance;
}
namespace engine {
class Animator;
}

/// An effect that applies `m_StartDelay` after the trap is triggered and then every `m_Looping` seconds while it stays
/// triggered; with no repeat it applies once and finishes.
class TrapEffectTimed : public SOTrapEffect {
    QUOR_TYPE(TrapEffectTimed);

public:
    /// 1 once applied; before that, how much of the start delay has passed.
    float StartPercent() const;
    void SetTiming(float startDelay, float looping) {
        m_StartDelay = startDelay;
        m_Looping = looping;
    }

protected:
    void OnStart() override;
    bool OnUpdateEffect() override;
    virtual void ApplyEffect() {}

    float m_StartDelay = 0;
    float m_Looping = 1;
    float m_Timer = 0;
    bool m_Applied = false;
};

/// Hits with its hit box at a point of the trap every evaluation while the trap is triggered.
class TrapEffectTouch : public SOTrapEffect {
    QUOR_TYPE(TrapEffectTouch);

public:
    const Ref<::HitBox>& GetHitBox() const { return m_HitBox; }
    const Ref<engine::Transform>& HitboxParent() const { return m_HitboxParent; }
    void SetHit(const Ref<::HitBox>& hitBox, const Ref<SOHit>& hit) {
        m_HitBox = hitBox;
        m_Hit = hit;
    }

protected:
    void OnInitialize() override;
    bool OnUpdateEffect() override;
    virtual void ApplyEffect();

    Ref<::HitBox> m_HitBox;
    Ref<SOHit> m_Hit;
    Ref<engine::Transform> m_HitboxParent;
    std::optional<ContinuousHitbox> m_EvaluatingHitbox;
};

/// The touch effect with a looping effect shown while it is triggered.
class TrapEffectHitbox : public TrapEffectTouch {
    QUOR_TYPE(TrapEffectHitbox);

protected:
    void OnStart() override;
    void OnStop() override;
    void OnTerminate() override { OnStop(); }

    Ref<engine::SceneObject> m_LoopingHitFXPrefab;
    Ref<Core::FXInstance> m_LoopingHitFX;
};

/// Spikes that hit only while up. A negative rise time (or none: 0 counts as negative) keeps them up exactly while the
/// trap is triggered; a positive one raises and lowers them every so many seconds of being triggered, starting down.
class TrapEffectSpikes : public TrapEffectTouch {
    QUOR_TYPE(TrapEffectSpikes);

public:
    void ExtendSpikes();
    void RecedeSpikes();
    bool Extended() const { return m_Extended; }
    void SetRiseTime(float seconds) { m_RiseTime = seconds; }

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnStop() override;
    bool OnUpdateEffect() override;
    void OnTerminate() override { RecedeSpikes(); }
    /// The rise time with 0 read as negative, which data is expected to mean.
    float RiseTime() const { return m_RiseTime == 0 ? -1 : m_RiseTime; }

    std::string m_ToggleObjectName;
    TrapEffectAnimatorController m_AnimatorController;
    float m_RiseTime = 0;
    float m_RiseTimer = 0;
    Ref<engine::Transform> m_Object;
    bool m_Extended = false;
};

/// Spikes with a lasting effect shown over the trap from initialisation until the trap ends.
class TrapEffectStatus : public TrapEffectSpikes {
    QUOR_TYPE(TrapEffectStatus);

protected:
    void OnInitialize() override;
    void OnTerminate() override;

    Ref<engine::SceneObject> m_FXPrefab;
    Ref<Core::FXInstance> m_FXInstance;
};

/// Slides its hit box along the trap's forward while the trap is triggered, and at the end of each movement starts
/// again, turns back, stays, or stays and finishes the effect.
class TrapEffectMovingHitbox : public TrapEffectTouch, public IUpdatable {
    QUOR_TYPE(TrapEffectMovingHitbox);

public:
    enum class MovingHitboxMovementType { PingPong = 0, Loop = 1, HoldPosition = 2, StopEffect = 3 };

    /// The phase offset, as a fraction of one movement.
    static const SODefinableValue START_TIME;

    void OnUpdate(double deltaTime) override;
    Vector3 StartingPos() const { return m_StartingPos; }
    Vector3 EndingPos() const { return m_EndingPos; }
    void SetMovement(float speed, float distance, MovingHitboxMovementType onEnd) {
        m_MoveSpeed = speed;
        m_MoveDistance = distance;
        m_OnMovementEnd = onEnd;
    }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    void OnInitialize() override;
    bool OnUpdateEffect() override;
    virtual void MoveParentGameObject(Vector3 targetPos);
    Vector3 CurvePoint(float t) const;

    float m_MoveSpeed = 1;
    float m_MoveDistance = 3;
    engine::Curve m_MovementCurve = engine::Curve::Linear(0, 0, 1, 1);
    MovingHitboxMovementType m_OnMovementEnd = MovingHitboxMovementType::Loop;
    bool m_CenterMovement = false;
    std::string m_HitboxTransformName;
    Ref<engine::SceneObject> m_AttachFXToHitboxPrefab;

    float m_MoveTime = 0;
    float m_MoveTimer = 0;
    Vector3 m_StartingPos{};
    Vector3 m_EndingPos{};
};

/// Swings its pivot, the hit box's parent, like a pendulum towards each point of the movement.
class TrapEffectMovingHitboxRotating : public TrapEffectMovingHitbox {
    QUOR_TYPE(TrapEffectMovingHitboxRotating);

protected:
    void MoveParentGameObject(Vector3 targetPos) override;
};

/// Plays an animation at each application, and hits `m_HitFrame` seconds later for `m_HitDuration` seconds.
class TrapEffectAnimatedHitbox : public TrapEffectTimed {
    QUOR_TYPE(TrapEffectAnimatedHitbox);

public:
    void Hit();

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnStop() override { m_PulseController.OnStop(); }
    void ApplyEffect() override;
    bool OnUpdateEffect() override;

    std::string m_HitLocator;
    Ref<SOHit> m_Hit;
    Ref<::HitBox> m_HitBox;
    std::string m_AnimatorTrigger;
    float m_HitFrame = 0.5f;
    float m_HitDuration = 0;
    TrapEffectAnimatorController m_PulseController;

    Ref<engine::Transform> m_HitTransform;
    Ref<engine::Animator> m_Animator;
    float m_HitStartTimer = -1;
    float m_HitDurationTimer = -1;
    std::optional<ContinuousHitbox> m_ContinuousHitbox;
};

class RoomItemTrapExtendingHitbox;

/// A wall across the room that rolls from the entrance towards the player once triggered, never past the player nor
/// the room's length, and never back.
class TrapEffectExtendingHitbox : public SOTrapEffect, public IUpdatable {
    QUOR_TYPE(TrapEffectExtendingHitbox);

public:
    void OnUpdate(double deltaTime) override;
    float Length() const { return m_Length; }
    const Ref<engine::SceneObject>& Collider() const { return m_Collider; }
    void SetHit(const Ref<SOHit>& hit, float tilesPerSecond) {
        m_Hit = hit;
        m_TilesPerSecond = tilesPerSecond;
    }

protected:
    void OnInitialize() override;
    void OnTerminate() override;

    float m_TilesPerSecond = 1;
    Ref<SOHit> m_Hit;

    Ref<ModifyableSquareHitbox> m_HitBox;
    std::optional<ContinuousHitbox> m_EvaluatingHitbox;
    Ref<RoomItemTrapExtendingHitbox> m_RoomItem;
    Ref<engine::SceneObject> m_RollerInstance;
    Ref<engine::SceneObject> m_Collider;
    float m_Length = 0;
};

/// The layout trap of the rolling wall: the quad that shows the covered floor, and the roller's template.
class RoomItemTrapExtendingHitbox : public Rooms::RoomItemTrap {
    QUOR_TYPE(RoomItemTrapExtendingHitbox);

public:
    const Ref<engine::Transform>& Quad() const { return m_Quad; }
    const Ref<engine::SceneObject>& RollerObject() const { return m_RollerObject; }

private:
    Ref<engine::Transform> m_Quad;
    Ref<engine::SceneObject> m_RollerObject;
};

class RoomItemExtendingHitboxDataRef : public RoomItemSwitchableDataRef {
    QUOR_TYPE(RoomItemExtendingHitboxDataRef);
};

/// A switchable hit-box entry with a direction and a distance of travel; layouts carry it, and no item reads them.
class RoomItemHitboxDataRef : public RoomItemSwitchableDataRef {
    QUOR_TYPE(RoomItemHitboxDataRef);

public:
    Vector2 Direction() const { return m_Direction; }
    float MoveDistance() const { return m_MoveDistance; }

private:
    Vector2 m_Direction{1, 1};
    float m_MoveDistance = 0;
};
