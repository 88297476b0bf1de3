#include "analytics/telemetry/technical_performance.h"

#include "analytics/model/analytic_event.h"
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "fx/quality/quality_manager.h"
#include "run/chapter_director.h"
#include "tutorial/canvas/tutorial_canvas.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(TechnicalPerformanceData) {
    QUOR_FIELDS(m_TargetMS, m_NoiseThresholdMS);
}
QUOR_REGISTER(TechnicalPerformanceDB) {}

QUOR_REGISTER(TechnicalPerformanceDirector) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace {

/// The frames that follow a pause in measuring still carry what caused it.
constexpr int32_t FramesToSkip = 2;

float Cut(float value) {
    return Core::Util::TruncateDecimalPlaces(value, 2);
}

} // namespace

void TechnicalPerformanceAnalytics::Setup(const Ref<TechnicalPerformanceData>& tierData) {
    m_Counts = {};
    if (!m_PerformanceData && tierData) Reset(tierData);
}

void TechnicalPerformanceAnalytics::Reset(const Ref<TechnicalPerformanceData>& tierData) {
    const int frameRate = engine::Application::TargetFrameRate();
    m_RealTargetRenderTimeMS = frameRate > 0 ? Cut(1.0f / static_cast<float>(frameRate)) : 0;
    engine::Log::Info(Concat("Real target render time: ", m_RealTargetRenderTimeMS));
    m_PerformanceData = tierData;
    m_MsBelowNoiseThreshold = tierData->TargetMS() - tierData->NoiseThresholdMS() - Core::Util::EPSILON;
    m_MsAboveNoiseThreshold = tierData->TargetMS() + tierData->NoiseThresholdMS() + Core::Util::EPSILON;
}

void TechnicalPerformanceAnalytics::Update(float unscaledDeltaTime) {
    const float ms = unscaledDeltaTime * SECONDS_TO_MILISECONDS;
    m_Counts.MsLowest = m_Counts.Total == 0 ? ms : std::min(m_Counts.MsLowest, ms);
    m_Counts.MsHighest = std::max(m_Counts.MsHighest, ms);
    m_Counts.TotalTime += ms;
    ++m_Counts.Total;
    if (ms >= m_MsBelowNoiseThreshold && ms <= m_MsAboveNoiseThreshold) return;
    ++(ms > m_MsAboveNoiseThreshold ? m_Counts.AboveNoiseThreshold : m_Counts.BelowNoiseThreshold);
    m_Counts.NoiseTotalTime += ms;
}

AnalyticsMessage::TechnicalPerformance TechnicalPerformanceAnalytics::GetRecord(int32_t fps) const {
    const int64_t noisePercent = m_Counts.Total > 0 ? int64_t{100} * m_Counts.NoiseFrames() / m_Counts.Total : 0;
    return {
        .FPS = fps,
        .Max = m_Counts.MsHighest,
        .Min = m_Counts.MsLowest,
        .Average = m_Counts.Average(),
        .NoiseAverage = m_Counts.NoiseAverage(),
        .NoiseFrameCount = m_Counts.NoiseFrames(),
        .FrameCountTotal = m_Counts.Total,
        .NoisePercent = static_cast<float>(noisePercent),
        .BelowNoiseThreshold = m_MsBelowNoiseThreshold,
        .AboveNoiseThreshold = m_MsAboveNoiseThreshold,
    };
}

void TechnicalPerformanceAnalytics::AddAnalytics(AnalyticAttributes& attributes) const {
    attributes["f__target_render_time_ms"] = m_PerformanceData ? m_PerformanceData->TargetMS() : 0.0f;
    attributes["f__noise_threshold_ms"] = m_PerformanceData ? Cut(m_PerformanceData->NoiseThresholdMS()) : 0.0f;
    attributes["i32__frame_count_total"] = m_Counts.Total;
    attributes["i32__frame_count_above_noise_threshold"] = m_Counts.AboveNoiseThreshold;
    attributes["i32__frame_count_below_noise_threshold"] = m_Counts.BelowNoiseThreshold;
    attributes["f__avg_render_time_ms"] = Cut(m_Counts.Average());
    attributes["f__avg_render_time_ms_beyond_noise"] = Cut(m_Counts.NoiseAverage());
    attributes["f__highest_render_time_ms"] = Cut(m_Counts.MsHighest);
}

bool TechnicalPerformanceDirector::IsGameStateDisabled() {
    if (!GameStateManager::IsInGame() || !GameStateManager::IsStateChangeComplete()) return true;
    if (GameStateManager::GetGameState() == GameState::MainMenu) return false;
    const auto director = Director::Get<ChapterDirector>();
    if (!director) return true;
    const RoomStates room = director->RoomState();
    if (room == RoomStates::Inactive || room == RoomStates::SettingUp || room == RoomStates::Teardown) return true;
    return MenuManager::Exists() && MenuManager::Instance()->IsMenuTypeOpen<IBattleMenu>();
}

void TechnicalPerformanceDirector::OnCreate() {
    using State = GameStateMessage;
    using Canvases = Tutorial::TutorialCanvasMessaging;
    using Self = TechnicalPerformanceDirector;
    const auto onMenu = Bind(this, &Self::OnPlayChanged<GameMenu>);
    const auto onCanvas = Bind(this, &Self::OnPlayChanged<Canvases::TutorialCanvasData>);
    m_Subscriptions.Add<State>(State::Type::OnStateChangeStart, Bind(this, &Self::OnPlayChanged<State::StateChange>));
    m_Subscriptions.Add<State>(State::Type::OnStateChangeFinish, Bind(this, &Self::OnStateChangeFinish));
    m_Subscriptions.Add<State>(State::Type::OnAppPause, Bind(this, &Self::OnAppPause));
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Opened, onMenu);
    m_Subscriptions.Add<MenuMessage>(MenuMessage::Type::Closed, onMenu);
    m_Subscriptions.Add<Canvases>(Canvases::Type::Opened, onCanvas);
    m_Subscriptions.Add<Canvases>(Canvases::Type::Closed, onCanvas);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &Self::OnRoomStateChanged));
    Chrono::RegisterLate(this);
}

void TechnicalPerformanceDirector::OnDestroy() {
    m_Subscriptions.Clear();
    Chrono::DeregisterLate(this);
}

void TechnicalPerformanceDirector::AddAnalytics(Analytics::Core::AnalyticEvent& analytic) const {
    AddAnalytics(analytic.GetProperties());
}

void TechnicalPerformanceDirector::SetDisabled(Disabled flag, bool on) {
    const bool wasMeasuring = m_Disabled == Disabled::None;
    m_Disabled = on ? m_Disabled | flag : m_Disabled & ~flag;
    const bool isMeasuring = m_Disabled == Disabled::None;
    if (isMeasuring && !wasMeasuring) m_SkipFrames = FramesToSkip;
    if (wasMeasuring && !isMeasuring)
        AnalyticsMessage::Route(AnalyticsMessage::Type::TechnicalPerformancePause, NullMessageData::Empty);
}

void TechnicalPerformanceDirector::Clear(bool clearPersistent) {
    int32_t thirtieths = 0;
    const bool isOverridden = QuorDebugOptions::FPSPeriod.IsIntSet(thirtieths) && thirtieths > 0;
    m_FPSPeriod = isOverridden ? static_cast<float>(thirtieths) / MAX_FRAME_COUNT : DEFAULT_SAMPLE_PERIOD;
    m_Timer = 0;
    m_FrameBuffer = 0;
    m_Frames = {};
    if (clearPersistent) m_FramesPersistent = {};
}

void TechnicalPerformanceDirector::OnRoomActive() {
    Clear(false);
    Ref<QualitySettingData> tier;
    m_TPAnalytics.Setup(QualityManager::TryGetAppliedQuality(tier) ? tier->PerformanceData() : nullptr);
}

void TechnicalPerformanceDirector::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    OnPlayChanged(change);
    Clear(true);
}

void TechnicalPerformanceDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room) {
    OnPlayChanged(room);
    if (room.State == RoomStates::Active) OnRoomActive();
}

void TechnicalPerformanceDirector::OnLateUpdate(double) {
    if (m_Disabled != Disabled::None) return;
    if (m_SkipFrames > 0) {
        --m_SkipFrames;
        return;
    }
    const float frameTime = engine::Time::UnscaledDeltaTime();
    m_TPAnalytics.Update(frameTime);
    SpreadOverPeriods(frameTime);
}

void TechnicalPerformanceDirector::SpreadOverPeriods(float frameTime) {
    // In a float, a very long frame would be too large for a step to make it smaller.
    for (double remaining = frameTime; remaining > 0; remaining -= m_FPSPeriod) {
        const float step = std::min(static_cast<float>(remaining), m_FPSPeriod);
        m_Timer += step;
        m_FrameBuffer += step / frameTime;
        if (m_Timer >= m_FPSPeriod - Core::Util::EPSILON) ClosePeriod(frameTime);
    }
}

void TechnicalPerformanceDirector::ClosePeriod(float frameTime) {
    m_Timer -= m_FPSPeriod;
    const float over = m_Timer / frameTime;
    const float frames = std::exchange(m_FrameBuffer, over) - over;
    // Rounding errors must not lift an exact rate to the next one.
    const int32_t fps = std::max(0, engine::CeilToInt(frames / m_FPSPeriod - 0.001f));
    const auto slot = static_cast<size_t>(std::min(fps, MAX_FRAME_COUNT));
    ++m_Frames[slot];
    ++m_FramesPersistent[slot];
    AnalyticsMessage::Route(AnalyticsMessage::Type::TechnicalPerformanceRecord, m_TPAnalytics.GetRecord(fps));
}
