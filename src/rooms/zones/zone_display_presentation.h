#pragma once

#include "engine/base/object.h"

/// A process that a zone can show: the amount of one tick, and whether it can give no more.
class IZoneDisplayPresentation : public virtual Object {
public:
    virtual float FloatTickValue() const = 0;
    virtual bool IsStackLimitReached() const = 0;
};
