#pragma once

#include <array>

#include "analytics/model/analytic_value.h"
#include "analytics/model/analytics_message.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "data/tables/data_table.h"
#include "run/battle_message.h"

namespace Analytics::Core {
class AnalyticEvent;
}

/// The frame time that a quality tier aims at, and how far a frame may miss it before it counts as noise.
class TechnicalPerformanceData : public DataBin {
    QUOR_TYPE(TechnicalPerformanceData);

public:
    float TargetMS() const { return m_TargetMS; }
    float NoiseThresholdMS() const { return m_NoiseThresholdMS; }

private:
    float m_TargetMS = 37;
    float m_NoiseThresholdMS = 0.5f;
};

class TechnicalPerformanceDB : public DataBaseBin<TechnicalPerformanceDB, TechnicalPerformanceData> {};

/// Statistics of frame times, in milliseconds. An average or extreme of no frames is 0.
class TechnicalPerformanceAnalytics {
public:
    /// Starts counting anew. The first row that is given sets the thresholds for good.
    void Setup(const Ref<TechnicalPerformanceData>& tierData);
    void Update(float unscaledDeltaTime);

    AnalyticsMessage::TechnicalPerformance GetRecord(int32_t fps) const;
    void AddAnalytics(AnalyticAttributes& attributes) const;

private:
    static constexpr float SECONDS_TO_MILISECONDS = 1000;

    struct Counts {
        int32_t NoiseFrames() const { return BelowNoiseThreshold + AboveNoiseThreshold; }
        float Average() const { return Total > 0 ? TotalTime / static_cast<float>(Total) : 0; }
        float NoiseAverage() const {
            return NoiseFrames() > 0 ? NoiseTotalTime / static_cast<float>(NoiseFrames()) : 0;
        }

        int32_t Total = 0;
        int32_t BelowNoiseThreshold = 0;
        int32_t AboveNoiseThreshold = 0;
        float TotalTime = 0;
        float NoiseTotalTime = 0;
        float MsLowest = 0;
        float MsHighest = 0;
    };

    void Reset(const Ref<TechnicalPerformanceData>& tierData);

    Counts m_Counts;
    float m_MsBelowNoiseThreshold = 0;
    float m_MsAboveNoiseThreshold = 0;
    Ref<TechnicalPerformanceData> m_PerformanceData;
    float m_RealTargetRenderTimeMS = 0;
};

/// Measures frame times and frames per second while the player is really playing.
class TechnicalPerformanceDirector : public IDirector, public ILateUpdatable {
public:
    enum class Disabled { None = 0, GameState = 2, AppPaused = 4 };

    static constexpr int32_t MAX_FRAME_COUNT = 30;
    static constexpr float DEFAULT_SAMPLE_PERIOD = 1.0f / 3;

    /// How many sample periods had each rate; the last counter takes all higher ones too.
    using Histogram = std::array<int32_t, MAX_FRAME_COUNT + 1>;

    static bool IsGameStateDisabled();

    /// Since the room became active, or since the game state was entered.
    const Histogram& Record() const { return m_Frames; }
    const Histogram& PersistentRecord() const { return m_FramesPersistent; }
    void AddAnalytics(AnalyticAttributes& attributes) const { m_TPAnalytics.AddAnalytics(attributes); }
    void AddAnalytics(Analytics::Core::AnalyticEvent& analytic) const;

    void SetDisabled(Disabled flag, bool on);
    void Clear(bool clearPersistent);
    /// Starts the histogram and the statistics of a room.
    void OnRoomActive();

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate(double deltaTime) override;

private:
    template <class TRecord>
    void OnPlayChanged(const TRecord&) {
        SetDisabled(Disabled::GameState, IsGameStateDisabled());
    }
    void OnAppPause(const GameStateMessage::Pause& pause) { SetDisabled(Disabled::AppPaused, pause.Paused); }
    void OnStateChangeFinish(const GameStateMessage::StateChange& change);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& room);
    void SpreadOverPeriods(float frameTime);
    void ClosePeriod(float frameTime);

    Histogram m_Frames{};
    Histogram m_FramesPersistent{};
    int32_t m_SkipFrames = 0;
    float m_Timer = 0;
    Disabled m_Disabled = Disabled::GameState;
    float m_FPSPeriod = 1;
    /// The frames of the current period; one that spans periods is shared between them.
    float m_FrameBuffer = 0;
    TechnicalPerformanceAnalytics m_TPAnalytics;
    MessageSubscriptions m_Subscriptions;
};
QUOR_FLAG_OPERATORS(TechnicalPerformanceDirector::Disabled);
