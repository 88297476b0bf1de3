#pragma once

#include <string>

#include "engine/base/object.h"
#include "engine/base/ref.h"

class BaseAbilityData;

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
    /// The row of the ability catalog, or none when it has none.
    Ref<BaseAbilityData> Data() const;

private:
    std::string m_AbilityID;
    bool m_Show = false;
    int m_Level = 0;
};
