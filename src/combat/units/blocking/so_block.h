#pragma once

#include <string>

#include "core/util/assets/so_cache_name.h"

/// A named interrupt priority.
class SOBlockValue : public Core::SOCacheName {
    QUOR_TYPE(SOBlockValue);

public:
    int Value() const { return m_Value; }

private:
    int m_Value = 0;
};

/// A hit type's interrupt priority, by reference to a named value. An empty reference reads 0.
struct SOBlock {
    int Value() const;
    /// "NULL" for an empty reference.
    std::string GetName() const;

    Ref<SOBlockValue> m_Value;
};

/// One combat action, a button of a unit's moveset, known by its name.
class SOCombatAction : public Core::SOCacheName {
    QUOR_TYPE(SOCombatAction);
};

/// A reference to a combat action.
struct SOCombatActionRef {
    Ref<SOCombatAction> m_Value;
};
