/*
 * Sets the application's target frame rate from a quality cap and the display's refresh rate.
 * SetTargetFrameRateSetting stores the cap and applies it; OnUpdate then compares the display's
 * present rate with the one last used and applies the stored cap again when they differ.
 */
#include "fx/quality/dynamic_quality_director.h"

#include "app/states/game_state_manager.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"

using FrameRateCap = QualitySettingData::FrameRateCap;

QUOR_REGISTER(DynamicQualityDirector) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace {

// Capped40 gives 40 at 120 Hz, every third refresh, 45 at 90 Hz, every second, and 30 at 60 Hz.
// Rates are compared exactly, and one that is not listed falls back to 30. CappedMax and Off
// ignore the display.
int TargetFrameRate(FrameRateCap cap, int refreshRate) {
    switch (cap) {
        case FrameRateCap::CappedMax: return 300;
        case FrameRateCap::Capped40: return refreshRate == 90 ? 45 : refreshRate == 120 ? 40 : 30;
        case FrameRateCap::Capped60: return refreshRate == 90 ? 45 : refreshRate == 60 || refreshRate == 120 ? 60 : 30;
        case FrameRateCap::Off: return -1;
        default: return 30;
    }
}

std::string LogLine(std::string_view message) {
    return Format("[{0}] (GameState {1}) {2}", "DynamicQualityDirector", GameStateManager::GetGameState(), message);
}

} // namespace

int DynamicQualityDirector::NativeRefreshRate() {
    return engine::Screen::RefreshRate();
}

void DynamicQualityDirector::SetTargetFrameRateSetting(FrameRateCap frameRateCap) {
    m_FrameRateCap = frameRateCap;
    ApplyVSync(frameRateCap);
}

// Despite the name, v-sync is turned off and the cap is carried by the target frame rate. The cap
// passed in is not stored, so a later change of display goes back to m_FrameRateCap.
void DynamicQualityDirector::ApplyVSync(FrameRateCap frameRateCap) {
    m_ActiveRefreshRate = NativeRefreshRate();
    engine::Application::SetTargetFrameRate(TargetFrameRate(frameRateCap, m_ActiveRefreshRate));
    engine::QualitySettings::SetVSyncCount(0);
    Log(Format("Setting target framerate to {0}, native refresh rate {1}, quality setting \"{2}\"",
               engine::Application::TargetFrameRate(), m_ActiveRefreshRate, frameRateCap));
}

void DynamicQualityDirector::OnCreate() {
    Chrono::Register(this);
}

void DynamicQualityDirector::OnUpdate(double) {
    if (m_ActiveRefreshRate == NeverApplied || m_ActiveRefreshRate == NativeRefreshRate()) return;
    // Must come before ApplyVSync, which overwrites the old rate.
    Log(Format("Native RefreshRate changed from {0} to {1}, updating target frame rate", m_ActiveRefreshRate,
               NativeRefreshRate()));
    ApplyVSync(m_FrameRateCap);
}

void DynamicQualityDirector::Log(std::string_view message) {
    engine::Log::Info(LogLine(message));
}

void DynamicQualityDirector::LogWarning(std::string_view message) {
    engine::Log::Warning(LogLine(message));
}

void DynamicQualityDirector::LogError(std::string_view message) {
    engine::Log::Error(LogLine(message));
}
