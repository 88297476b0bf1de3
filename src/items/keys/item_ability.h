#pragma once

#include <string>

#include "engine/base/object.h"

/// An ability that an item grants.
class ItemAbility {
    QUOR_TYPE(ItemAbility);

public:
    ItemAbility() = default;
    ItemAbility(std::string abilityID, int level, bool show)
        : m_AbilityID(std::move(abilityID)), m_Show(show), m_Level(level) {}

    const std::string& AbilityID() const { return m_AbilityID; }
    /// Whether the item lists it.
    bool Show() const { return m_Show; }
    int Level() const { return m_Level; }
    // TODO(combat/abilities): Data, the row of the ability catalog, or nothing when it has none.

private:
    std::string m_AbilityID;
    bool m_Show = false;
    int m_Level = 0;
};
