#pragma once

#include "engine/base/ref.h"
#include "ui/animation/rizev_context.h"
#include "ui/animation/rizev_timing.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class DererevBase;

/// Anything that a controller runs: a step or an event.
class IRizevPlayer : public virtual Object {
public:
    /// Whether its owner must go on waiting for it.
    virtual bool IsPlaying() const = 0;
    virtual void Play(const Ref<IRizevContext>& context, float offsetStartTime) = 0;
    virtual void UpdatePlaying(float deltaTime) = 0;
    virtual void Stop() = 0;
};

/// Runs one step definition on one scene object: waits for the start time, then calls the hooks until it is done.
/// It is made once for a binding and serves every run.
class RizevPlayerBase : public IRizevPlayer {
public:
    void Initialize(const Ref<DererevBase>& animation, const RizevTiming& timing,
                    const Ref<engine::SceneObject>& sceneObject);

    bool IsPlaying() const override { return m_Playing && m_Timing.m_WaitToFinish; }
    void Play(const Ref<IRizevContext>& context, float offsetStartTime) override;
    void UpdatePlaying(float deltaTime) override;
    void Stop() override;

    engine::SceneObject& Target() const;
    engine::Transform& GetTransform() const;
    const RizevTiming& Timing() const { return m_Timing; }
    /// Seconds since the start time.
    float Timer() const { return m_Timer; }
    float StartTime() const { return m_Timing.m_StartTime + m_OffsetStartTime; }

protected:
    DererevBase& Definition() const;

    virtual void OnInitialize() {}
    /// False keeps the step idle for this run.
    virtual bool TryPlay(const Ref<IRizevContext>& context) { return true; }
    virtual void OnPreStart() {}
    virtual void OnPreUpdate(float deltaTime) {}
    virtual void OnStart() {}
    /// False finishes the step.
    virtual bool OnUpdate(float deltaTime) { return true; }
    /// Only for a step that reached its start time.
    virtual void OnStop(bool interrupted) {}

private:
    Ref<DererevBase> m_Animation;
    Ref<engine::SceneObject> m_Target;
    RizevTiming m_Timing;
    float m_OffsetStartTime = 0;
    float m_InternalTimer = 0;
    float m_Timer = 0;
    bool m_Playing = false;
    bool m_Started = false;
};

/// Maps a player's time onto 0 to 1 over the duration of its `DererevTweenBase`.
class RizevTweenPlayerBase : public RizevPlayerBase {
protected:
    virtual void OnStartTween() {}
    virtual void OnUpdateTween(float normalizedTime, float loopingTime) {}
    virtual void OnEndTween(bool interrupted) {}

    /// Shows the last frame of the tween.
    void Complete();

private:
    void OnPreStart() override;
    void OnPreUpdate(float deltaTime) override;
    void OnStart() override;
    bool OnUpdate(float deltaTime) override;
    void OnStop(bool interrupted) override { OnEndTween(interrupted); }

    const class DererevTweenBase& Tween() const;
};

/// A player that knows the class of its definition.
template <class TAnimation, class Base = RizevPlayerBase>
class RizevPlayer : public Base {
public:
    TAnimation& Animation() const { return static_cast<TAnimation&>(this->Definition()); }
};

template <class TAnimation>
using RizevTweenPlayer = RizevPlayer<TAnimation, RizevTweenPlayerBase>;
