#pragma once

#include <string>

#include "engine/base/ref.h"

/// One challenge of a feature, as its conditions see it.
class IChallengeInfo : public virtual Object {
public:
    virtual std::string FeatureId() const = 0;
    virtual std::string ID() const = 0;
};
