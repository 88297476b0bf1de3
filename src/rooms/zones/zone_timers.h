#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "run/battle_message.h"
#include "ui/animation/rizev_controller.h"

class ZoneWave;

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace Rooms {

/// Counts a zone wave down. Initialising it routes `ZoneEnable` with it.
class IZoneTimer : public virtual Object {
public:
    virtual bool Finished() const = 0;
    /// Seconds left.
    virtual float Timer() const = 0;
    virtual void Initialize() = 0;
    virtual void Tick() = 0;
};

/// The timer of a timed wave: it announces the wave's end with `ZoneDisable` when fewer than the warning's seconds
/// are left, and is finished once the time has run out. Ticks count the frame's scaled time.
class RoomZoneTimer : public IZoneTimer {
public:
    void Setup(const ZoneWave& zoneWave);
    bool Finished() const override { return m_Finished; }
    float Timer() const override { return m_Timer; }
    void Initialize() override;
    void Tick() override;

private:
    float m_Duration = 0;
    float m_Timer = 0;
    float m_DisableOutroTime = 0;
    bool m_Finished = false;
    bool m_Disabled = false;
};

/// The timer of an untimed wave: always finished, never ticking.
class NullZoneTimer : public IZoneTimer {
public:
    bool Finished() const override { return true; }
    float Timer() const override { return 0; }
    void Initialize() override;
    void Tick() override {}
};

} // namespace Rooms

/// The battle HUD's countdown of a timed zone wave, with its enable, warning and disable animations.
class ZoneTimerHUDWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ZoneTimerHUDWidget);

public:
    void OnZoneEnable(const BattleMessage::ZoneStatusData& data);
    void OnZoneDisable(const BattleMessage::ZoneStatusData& data);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    bool IsTimed() const { return m_IsTimed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine PlayExitAnimation();

    Ref<engine::SceneObject> m_ZoneTimerContainer;
    Ref<engine::Text> m_ZoneCountdownText;
    Ref<RizevController> m_OnZoneEnable = New<RizevController>();
    Ref<RizevController> m_OnZonePreDisable = New<RizevController>();
    Ref<RizevController> m_OnZoneDisable = New<RizevController>();
    Ref<Rooms::IZoneTimer> m_ZoneTimer;
    bool m_IsTimed = true;
};
