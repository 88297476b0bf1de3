/*
 * Routes the track's room event as a battle message. The event also decides the track's end type
 * and editor length: unloading has a negative end time and shows its fade, others have neither.
 */
#include "rooms/traps/room_event_track.h"

#include "engine/reflect/register.h"

RoomEventTrack::EndEventType RoomEventTrack::GetEndEventType() const {
    return m_EventType == RoomEvent::UnloadRoom ? EndEventType::NegativeEndTime : EndEventType::NoEndEvent;
}

float RoomEventTrack::EditorDisplayDuration() const {
    return m_EventType == RoomEvent::UnloadRoom ? UNLOAD_FADE_SECONDS : -1;
}

void RoomEventTrack::Send() const {
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = m_EventType});
}

QUOR_REGISTER(RoomEventTrack) {
    QUOR_FIELDS(m_EventType);
}
