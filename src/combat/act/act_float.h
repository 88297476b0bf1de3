#pragma once

#include <string>

#include "combat/stats/stat_value.h"

class BaseFloatLambda;
class UnitParams;

/// A number of act tracks: what a provider gives for the params when it is set, else a stat of the params' unit.
struct ActFloat {
    ActFloat() = default;
    explicit ActFloat(float defaultValue) : m_StatValue(defaultValue) {}

    float GetValue(const UnitParams& params) const;
    /// The provider's name, or the stat value's text.
    std::string ToString() const;

    StatValue::Unit::Float m_StatValue;
    Ref<BaseFloatLambda> m_Lambda;
};
