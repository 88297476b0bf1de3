#pragma once

#include "engine/base/object.h"

/// What a weighted draw picks from: an item with an integer weight.
class IWeightedItem : public virtual Object {
public:
    virtual int Weight() const = 0;
};
