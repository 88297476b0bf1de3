/*
 * Feeds an animator track a set of time windows and checks which callbacks it gets, and in what
 * order. TraceTrack writes down the callbacks; the test enters the state, updates it frame by
 * frame until a chosen time, then leaves it. A separate test does the same with no timing, where
 * nothing may be called.
 */
#include "fx/animation/animator_track.h"

#include "engine/reflect/register.h"
#include "support/engine_test.h"

using namespace engine;
using testing::ElementsAreArray;

namespace {

struct TraceTrack : SM::AnimatorTrack {
    std::vector<std::string> Calls;
    void OnStart() override { Calls.push_back("Start"); }
    void OnCancelled() override { Calls.push_back("Cancelled"); }
    void OnUpdate(float) override {
        // Updates in a row are kept as one entry, so the expected lists don't depend on the number
        // of frames.
        if (Calls.empty() || Calls.back() != "Update") Calls.push_back("Update");
    }
    void OnEnd() override { Calls.push_back("End"); }
    void OnInterrupted() override { Calls.push_back("Interrupted"); }
    void OnStateExit() override { Calls.push_back("Exit"); }
};

} // namespace

QUOR_REGISTER(TraceTrack) {}

class AnimatorTrackTest : public EngineTest {};

TEST_F(AnimatorTrackTest, StartsEndsCancelsAndInterruptsByItsWindow) {
    // Leave is the second at which the state is left. In the third case the window 0 to 1 is still
    // open at 0.6, hence Interrupted; in the fourth it closed at 0.2, so leaving adds only Exit.
    const struct {
        float Start, End, Leave;
        std::vector<std::string> Calls;
    } cases[] = {
        {0, -1.0f / 30, 1, {"Start", "Update", "End", "Exit"}},
        {0.5f, -1.0f / 30, 0.3f, {"Cancelled", "Exit"}},
        {0, 1, 0.6f, {"Start", "Update", "Interrupted", "Exit"}},
        {0, 0.2f, 0.6f, {"Start", "Update", "End", "Exit"}},
        {-0.5f, -1, 0.3f, {"Start", "End", "Exit"}},
    };
    const auto animator = SceneObject::Create("Model")->AddComponent<Animator>();
    for (const auto& c : cases) {
        auto timing = New<SM::AnimatorTrack::Timing>();
        timing->m_StartTime = c.Start;
        timing->m_EndTime = c.End;
        timing->EditorSetID(0);
        const auto track = New<TraceTrack>();
        track->Init(timing, *animator, {.Speed = 0.5f}, 0, 1);
        track->StateEnter();
        // The state at half speed under an animator at double speed: the timer runs with the frame.
        for (float time = 0; time < c.Leave; time += FrameSeconds) {
            Step();
            track->StateUpdate(2);
        }
        track->StateExit();
        EXPECT_THAT(track->Calls, ElementsAreArray(c.Calls)) << c.Start << " " << c.End;
    }
}

TEST_F(AnimatorTrackTest, ATrackWithoutATimingStaysInert) {
    const auto animator = SceneObject::Create("Model")->AddComponent<Animator>();
    const auto track = New<TraceTrack>();
    track->Init(nullptr, *animator, {}, 0, 1);
    track->StateEnter();
    track->StateUpdate(1);
    track->StateExit();
    EXPECT_TRUE(track->Calls.empty());
    EXPECT_EQ(track->GetDuration(), 0);
}
