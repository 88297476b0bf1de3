#pragma once

#include "engine/base/object.h"

/// Something that can pay out when a dispenser is used. Sources are compared by identity.
class IItemDispenserSource : public virtual Object {
public:
    /// Whether it pays out in every use.
    virtual bool IsGuaranteed() const = 0;
};
