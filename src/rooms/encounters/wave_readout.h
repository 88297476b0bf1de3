#pragma once

#include <optional>
#include <string>

#include "core/localization/timer_text.h"
#include "run/battle_message.h"
#include "run/ui/battle_hud_ui.h"

namespace engine {
class Text;
}

/// The battle HUD's wave counter, "current/total", and the time left of the current wave. It plays its animation each
/// time a wave after the first starts.
class WaveReadout : public BattleHudUI {
    QUOR_TYPE(WaveReadout);

public:
    void Initialize() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    /// The timer's text for that many seconds.
    std::string LocalizeTimerText(int seconds) const;

private:
    void OnDestroy() override;
    void Update() override;
    void OnWaveComplete(const BattleMessage::WaveCompleteData& data);
    void UpdateCounter(int currentWave, int totalWaves);

    Ref<engine::Text> m_WaveTimerText;
    Ref<engine::Text> m_WaveCountText;
    std::string m_TimerLoc;
    std::string m_CountLoc;
    Ref<RizevController> m_OnWaveComplete = New<RizevController>();
    bool m_ShowTotalWaves = true;
    std::optional<int> m_TotalWavesCache;
    std::optional<int> m_CurrentWaveCache;
    TimerTextHelper m_WaveTimerTextHelper;
};
