/*
 * Shows wave progress in the battle HUD by two routes: Update polls the WaveController for the
 * counter and the remaining time, while the WaveComplete message triggers the animation.
 * Initialize has to come first, since it builds the timer helper and registers the handler that
 * OnDestroy removes.
 */
#include "rooms/encounters/wave_readout.h"

#include <algorithm>

#include "core/localization/loc_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "rooms/encounters/wave_controller.h"

QUOR_REGISTER(WaveReadout) {
    QUOR_FIELDS(m_WaveTimerText, m_WaveCountText);
    QUOR_FIELD(m_TimerLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CountLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_OnWaveComplete, m_ShowTotalWaves);
}

void WaveReadout::Initialize() {
    m_WaveTimerTextHelper = TimerTextHelper(m_WaveTimerText, m_TimerLoc);
    m_OnWaveComplete->Initialize(GetSceneObject());
    const auto handler = Bind(this, &WaveReadout::OnWaveComplete);
    // Removing the handler first keeps a second Initialize from registering it twice.
    BattleMessage::DeregisterAction(BattleMessage::Type::WaveComplete, handler);
    BattleMessage::RegisterAction(BattleMessage::Type::WaveComplete, handler);
    BattleHudUI::Initialize();
}

void WaveReadout::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::WaveComplete, Bind(this, &WaveReadout::OnWaveComplete));
}

void WaveReadout::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    BattleHudUI::AddControllers(controllers);
    controllers.push_back(m_OnWaveComplete);
}

void WaveReadout::OnWaveComplete(const BattleMessage::WaveCompleteData& data) {
    if (data.WaveCount <= 1) return;
    if (m_OnWaveComplete->IsPlaying()) m_OnWaveComplete->Stop();
    m_OnWaveComplete->Play();
}

void WaveReadout::Update() {
    const auto waves = Director::GetOrCreate<Rooms::WaveController>();
    UpdateCounter(waves->CurrentWave(), waves->TotalWaves());
    if (!m_WaveTimerText) return;
    // Once the last wave has started, at 3 of 3 for example, there is no release left to count
    // down to, so the timer is hidden.
    const bool running = waves->CurrentWave() < waves->TotalWaves();
    m_WaveTimerText->GetSceneObject()->SetActive(running);
    // Rounds to the nearest second, so 7.4 shows as 7; the clamp keeps a negative wave time from
    // showing below 0.
    if (running) m_WaveTimerTextHelper.Update(std::max(0, engine::RoundToInt(waves->WaveTimer())));
}

void WaveReadout::UpdateCounter(int currentWave, int totalWaves) {
    // Both caches start empty, so the first call gets through even for 0 of 0; after that the text
    // is rebuilt only when a number changes.
    if (m_CurrentWaveCache == currentWave && m_TotalWavesCache == totalWaves) return;
    m_CurrentWaveCache = currentWave;
    m_TotalWavesCache = totalWaves;
    if (!m_WaveCountText) return;
    m_WaveCountText->SetText(m_ShowTotalWaves ? LocUtil::Localize(m_CountLoc, currentWave, totalWaves)
                                              : engine::ToString(currentWave));
}

std::string WaveReadout::LocalizeTimerText(int seconds) const {
    return LocUtil::Localize(m_TimerLoc, seconds);
}
