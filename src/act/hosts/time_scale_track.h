/*
 * Declares a track that holds a time event from its start until it ends or is interrupted.
 */
#pragma once

#include "act/graph/act_track.h"
#include "core/time/time_scale_manager.h"

/// Slows the whole game, but not its sound, while it runs.
class TimeScaleTrack : public ActTrack {
    QUOR_TYPE(TimeScaleTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return {0.8f, 0.2f, 0.8f, 1}; }

private:
    bool ForceSlave() const override { return true; }
    void OnStart() override;
    void OnEnd() override;
    // An interrupted track must give its event back too, or the scaling would outlast it.
    void OnInterrupted() override { OnEnd(); }

    float m_Amount = 0.5f;
    int32_t m_Handle = Core::TimeScaleManager::INVALID_HANDLE;
};
