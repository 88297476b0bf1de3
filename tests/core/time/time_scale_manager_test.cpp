/*
 * Checks how TimeScaleManager turns a base scale and a set of slow-down events into one global
 * time scale. Static calls reach a single manager component, which the fixture places before each
 * test body. The scale is the base times the slowest running event; events end by handle or by
 * timer, and a pause overrides them.
 */
#include "core/time/time_scale_manager.h"

#include "engine/scene/time.h"
#include "support/engine_test.h"

namespace {

using Core::TimeScaleManager;
using engine::Time;
using testing::ElementsAre;
using testing::HasSubstr;

class TimeScaleManagerTest : public EngineTest {
protected:
    static Ref<TimeScaleManager> Place() {
        return engine::SceneObject::Create("Time")->AddComponent<TimeScaleManager>();
    }

    Ref<TimeScaleManager> m_Manager = Place();
};

TEST_F(TimeScaleManagerTest, TheSlowestEventDecides) {
    TimeScaleManager::SetBaseTimeScale(2);
    const int32_t slowest = TimeScaleManager::StartTimeEvent(0.2f, false);
    const int32_t slow = TimeScaleManager::StartTimeEvent(0.25f, true);
    // 2 × 0.2 = 0.4. The deciding event was started with false, so the audio keeps the base scale
    // of 2; once the 0.25 event decides, the audio gets 2 × 0.25 = 0.5.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.4f);
    EXPECT_FLOAT_EQ(TimeScaleManager::GetAudioTimeScale(), 2);

    TimeScaleManager::EndTimeEvent(slowest);
    EXPECT_FLOAT_EQ(TimeScaleManager::GetAudioTimeScale(), 0.5f);
    EXPECT_EQ(TimeScaleManager::StartTimeEvent(0.25f, false), slowest);
    EXPECT_FLOAT_EQ(TimeScaleManager::GetAudioTimeScale(), 2) << "on a tie the newer event decides";

    TimeScaleManager::EndAllTimeEvents();
    // This handle has already ended with all the others; ending it again logs nothing.
    TimeScaleManager::EndTimeEvent(slow);
    TimeScaleManager::SetBaseTimeScale(0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Time scale 0 is invalid")));
}

TEST_F(TimeScaleManagerTest, TimedEventsFadeAndEndTogether) {
    Step(2, 0.25f);
    TimeScaleManager::StartTimeEvent(0.25f, 2, false, false, true);
    TimeScaleManager::StartTimeEvent(0.9f, 0.25f, false, false, false);
    TimeScaleManager::StartTimeEvent(0.9f, 0.25f, false, false, false);
    Step(4, 0.25f);
    // After 1 s of 2 the fade has covered only a quarter of the way from 0.25 to 1: 0.25 + 0.25 ×
    // 0.75 = 0.4375.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.4375f);
    Step(4, 0.25f);
    // Exactly 1 shows that both 0.9 events, which are due to end in the same frame, were removed.
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(TimeScaleManagerTest, AFadeOfNoLengthLeavesTheScaleAlone) {
    TimeScaleManager::StartTimeEvent(0.5f, 0, false, false, true);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(TimeScaleManagerTest, AnUpdatedEventNoLongerEndsByItself) {
    TimeScaleManager::UpdateTimeEvent(TimeScaleManager::StartTimeEvent(0.5f, 0.1f, true, false, false), 0.75f, false);
    StepFor(1);
    EXPECT_EQ(Time::TimeScale(), 0.75f);
}

TEST_F(TimeScaleManagerTest, APauseStopsTimersAndRealTime) {
    Step(2, 0.25f);
    TimeScaleManager::PressedPause();
    TimeScaleManager::StartTimeEvent(0.5f, 0.5f, false, false, false);
    // No frame has passed since the pause, so the last frame's value still stands.
    EXPECT_EQ(TimeScaleManager::GetRealDeltaTime(), 0.25f);
    Step(8, 0.25f);
    EXPECT_EQ(TimeScaleManager::GetRealDeltaTime(), 0);
    EXPECT_EQ(Time::TimeScale(), 0);

    TimeScaleManager::PressedResume();
    // The 0.5 s timer stood still through 2 s of pause, so the event is still there and decides.
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(TimeScaleManagerTest, AnEleventhEventIsRefused) {
    for (int32_t handle = -1; handle >= -10; --handle) EXPECT_EQ(TimeScaleManager::StartTimeEvent(0.5f, false), handle);
    // A scale of 0 would be the slowest, so the unchanged 0.5 below proves that the event was not
    // stored.
    EXPECT_EQ(TimeScaleManager::StartTimeEvent(0, false), TimeScaleManager::INVALID_HANDLE);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no free handles"), HasSubstr("timeevent -11 when max")));
}

TEST_F(TimeScaleManagerTest, ADuplicateNeitherOverridesNorUnregistersTheManager) {
    const Ref<TimeScaleManager> duplicate = Place();
    TimeScaleManager::StartTimeEvent(0, false);
    Step();
    EXPECT_EQ(Time::TimeScale(), 0);
    DestroyImmediate(duplicate);
    EXPECT_EQ(TimeScaleManager::Get(), m_Manager);

    DestroyImmediate(m_Manager);
    EXPECT_EQ(TimeScaleManager::StartTimeEvent(0, false), TimeScaleManager::INVALID_HANDLE);
    EXPECT_THAT(TakeErrors(), ElementsAre("TimeScaleManager.StartTimeEvent: TimeScaleManager is null."));
}

TEST_F(TimeScaleManagerTest, TheDebugPercentageRetracesItsSteps) {
    const std::vector<int32_t> steps{2, 3, 4, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 300};
    for (int i = 0; i < 20; ++i) m_Manager->EditorDec();
    for (const int32_t step : steps) {
        EXPECT_EQ(m_Manager->GetEditorSlowMo(), step);
        m_Manager->EditorInc();
    }
    // The last EditorInc went one step past 300, so the way back starts with a decrement that must
    // land on 300.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        m_Manager->EditorDec();
        EXPECT_EQ(m_Manager->GetEditorSlowMo(), *step);
    }
}

} // namespace
