#pragma once

#include <string>

#include "engine/base/object.h"

/// Names an effect to show with an item.
class IStoreFXProvider : public virtual Object {
public:
    /// A template of the content bundles; empty for none.
    virtual const std::string& AdditionalFXPrefabName() const = 0;
};
