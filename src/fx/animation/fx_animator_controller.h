#pragma once

#include "core/pools/pool_behaviour.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Animator;
}

/// Drives the animator of a pooled effect: restarts it at each play, and at a soft stop fires its "Stop" trigger so
/// that the effect plays its own outro. The effect's object goes inactive when its state ends, which returns it to
/// the pool.
class FXAnimatorController : public engine::Behaviour, public IPoolBehaviour {
    QUOR_TYPE(FXAnimatorController);

public:
    static const int32_t s_StopHash;

    PoolOrder ExecutionOrder() const override { return PoolOrder::Second; }
    bool KeepAlive() override;
    void OnPlay(const Ref<Object>& owner) override;
    void OnStop(bool kill) override;

private:
    void Awake() override;
    void Update() override;

    Ref<engine::Animator> m_Animator;
    bool m_HasStopTrigger = false;
    bool m_SetTrigger = false;
};
