#pragma once

#include "core/pools/pool_behaviour.h"
#include "engine/scene/behaviour.h"

class SOSoundList;

namespace engine {
class AudioSource;
}

/// Plays the next clip of a list whenever it is enabled, and whenever its pooled instance is played.
class SFXBehaviour : public engine::Behaviour, public IPoolBehaviour {
    QUOR_TYPE(SFXBehaviour);

public:
    PoolOrder ExecutionOrder() const override { return PoolOrder::Second; }
    void OnPlay(const Ref<Object>&) override { Play(); }
    void OnStop(bool kill) override;

private:
    void OnEnable() override { Play(); }

    void Play();
    void AddSource();
    void Silence();

    Ref<SOSoundList> m_SoundList;
    float m_Volume = 1;
    bool m_Loop = false;
    float m_DelaySeconds = 0;
    Ref<engine::AudioSource> m_Source;
};

/// Does nothing; older scenes and templates name it.
class Deprecated_PlaySFX : public engine::Behaviour {};
