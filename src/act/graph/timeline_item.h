#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/object.h"

namespace Act {

enum class EndEventType {
    /// Ends by time, unless its end time is negative.
    EndTime,
    /// Only starts.
    NoEndEvent,
    /// Always ends by time.
    PositiveEndTime,
    /// Never ends by time.
    NegativeEndTime,
};

/// Something on a node's timeline: a track or an opportunity.
class ITrack : public virtual Object {
public:
    virtual int GetNodeID() const = 0;
    virtual bool IsMaster() const = 0;
    virtual bool HasEndEvent() const = 0;
    virtual float GetStartTime() const = 0;
    virtual bool HasNegativeEndTime() const = 0;
    virtual EndEventType GetEndEventType() const = 0;
    virtual bool IsActive() const = 0;

    virtual float _EditorDisplayEndTime() const = 0;
    /// Adds further ticks to draw.
    virtual void _EditorAddSubTimes(std::vector<float>& times) const {}
    virtual Color _EditorGetColor() const = 0;
};

} // namespace Act
