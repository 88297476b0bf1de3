#pragma once

#include "engine/base/ref.h"

/// Told when it takes the middle of a carousel or list, and when it leaves it.
class IFocusable : public virtual Object {
public:
    virtual void OnLostFocused() = 0;
    virtual void OnFocused() = 0;
};
