#pragma once

#include "run/battle_base_menu.h"

namespace engine {
class SceneObject;
}

/// The battle HUD's panel of event runs: the wave readout, the puzzle timer and the zone waves' countdown, without
/// the run's readouts.
class BattleZonesSubMenu : public BattleSubMenuBase {
    QUOR_TYPE(BattleZonesSubMenu);

public:
    bool ShowReadout() const override { return false; }
    void OnOpen() override;
    void OnClosed() override;

private:
    Ref<engine::SceneObject> m_WaveBar;
    Ref<engine::SceneObject> m_PuzzleTimerHUDWidget;
    /// Follows the zone timers by itself once shown.
    Ref<engine::SceneObject> m_ZoneTimerHUDWidget;
};
