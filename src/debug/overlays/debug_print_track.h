#pragma once

#include <string>
#include <string_view>

#include "act/graph/act_track.h"
#include "engine/base/color.h"

class ActParams;

/// A designer's print on an act node: a coloured log entry when the node's track starts, ends, is cancelled or is
/// interrupted, with the node, its parameters and how long it ran. Release builds drop it from their trees.
class DebugPrintTrack : public ActTrack {
    QUOR_TYPE(DebugPrintTrack);

public:
    enum class LogType { Log = 0, Warn = 1, Error = 2, Exception = 3 };
    enum class TimeType { GameTime = 0, RealTime = 1 };

    EndEventType GetEndEventType() const override {
        return m_HasEnd ? EndEventType::EndTime : EndEventType::NoEndEvent;
    }
    Color _EditorGetColor() const override;

    /// Seconds on the track's clock.
    float GetTime() const;
    /// A negative duration leaves out the duration part.
    void Print(std::string_view callbackName, float duration) const;

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override;
    void OnCancelled() override;
    void OnEnd() override;
    void OnInterrupted() override;

private:
    LogType m_Type = LogType::Log;
    std::string m_DebugMessage;
    Color m_Color{0, 0, 0, 1};
    bool m_HasEnd = true;
    TimeType m_Time = TimeType::GameTime;
    Ref<ActParams> m_Params;
    float m_TimeStamp = 0;
};
