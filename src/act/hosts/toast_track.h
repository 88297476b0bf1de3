/*
 * Declares a track whose work is done in `OnStart`, so it asks for no end event.
 */
#pragma once

#include "act/graph/act_track.h"

/// Enqueues a toast when it starts.
class ToastTrack : public ActTrack {
    QUOR_TYPE(ToastTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    Color _EditorGetColor() const override { return TrackColors::UI; }

private:
    void OnStart() override;

    std::string m_TitleLoc;
    std::string m_DescriptionLoc;
    // Handed to the toast, not used as the track's length.
    float m_Duration = 3;
};
