#pragma once

#include "act/graph/act_track.h"
#include "run/battle_message.h"

/// Sends one of the run's room events: start the room, unload it, or the player's death. It sends it once for each
/// play of its node, even when the node is left before the track's start.
class RoomEventTrack : public ActTrack {
    QUOR_TYPE(RoomEventTrack);

public:
    /// The fade of an unload.
    static constexpr float UNLOAD_FADE_SECONDS = 0.25f;

    RoomEvent EventType() const { return m_EventType; }
    void SetEventType(RoomEvent eventType) { m_EventType = eventType; }

    EndEventType GetEndEventType() const override;
    float EditorDisplayDuration() const override;
    Color _EditorGetColor() const override { return TrackColors::Room; }

private:
    void OnStart() override { Send(); }
    void OnCancelled() override { Send(); }
    void Send() const;

    RoomEvent m_EventType = RoomEvent::UnloadRoom;
};
