/*
 * Plays small trees holding a track that sends a room event, and collects what arrives through
 * BattleMessage. One test covers when and how often the event is sent, the other what a track
 * reports about its length and its end.
 */
#include "rooms/traps/room_event_track.h"

#include "act/hosts/act_tree_behaviour.h"
#include "engine/base/format.h"
#include "run/battle_message.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;

class RoomEventTrackTest : public EngineTest {
protected:
    RoomEventTrackTest() {
        BattleMessage::RegisterAction(BattleMessage::Type::RoomEvent, [this](const BattleMessage::RoomEventData& data) {
            m_Events.push_back(data.Event);
        });
    }

    /// A node that lasts half a second, with the track starting at `startTime`.
    void Play(std::string_view event, float startTime) {
        // The WaitTrack ends Exit after 0.5 seconds and Idle follows, so a start time above 0.5 is
        // never reached within the node.
        test::BuildObject(Concat(R"({ ActTreeBehaviour: { Tree: { GOTree: {
            /Exit: { Tracks: [{ WaitTrack: { EndTime: 0.5 } }, { RoomEventTrack: { EventType: ")",
                                 event, R"(", StartTime: )", startTime, R"( } }], Next: ["Idle"] },
            /Idle: { Tracks: ["WaitTrack"] } } } } })"));
        // Four steps of 0.25 play one second: enough for Exit to end, but too little to reach a
        // start time of 2 or 3.
        Step(4, 0.25f);
    }

    std::vector<RoomEvent> m_Events;
};

TEST_F(RoomEventTrackTest, SendsItsEventOnceAPlayEvenWhenItsNodeEndsFirst) {
    struct Case {
        const char* event;
        float startTime;
        RoomEvent sent;
    };
    // With the start times 2 and 3 the event can only come from the node's ending.
    for (const Case& test :
         {Case{"UnloadRoom", 0, RoomEvent::UnloadRoom}, Case{"UnloadRoom", 2, RoomEvent::UnloadRoom},
          Case{"StartRoom", 0.25f, RoomEvent::StartRoom}, Case{"PlayerDeath", 3, RoomEvent::PlayerDeath}}) {
        SCOPED_TRACE(Concat(test.event, " at ", test.startTime));
        m_Events.clear();
        Play(test.event, test.startTime);
        EXPECT_THAT(m_Events, ElementsAre(test.sent));
    }
}

TEST_F(RoomEventTrackTest, AnUnloadShowsTheFadeAndWaitsForTheNodeToEnd) {
    RoomEventTrack track;
    // No event has been set yet, so a new track already answers as an unload does.
    EXPECT_EQ(track.EditorDisplayDuration(), 0.25f);
    EXPECT_EQ(track.GetEndEventType(), Act::EndEventType::NegativeEndTime);
    track.SetEventType(RoomEvent::StartRoom);
    EXPECT_EQ(track.EditorDisplayDuration(), -1);
    EXPECT_EQ(track.GetEndEventType(), Act::EndEventType::NoEndEvent);
}

} // namespace
