#pragma once

#include <string>

#include "core/util/assets/so_cache_name.h"

class ItemData;
class SOStatUnit;

/// A kind of readout that a zone names for the battle HUD. Two are the same kind when they are of one class and name.
class SOBattleReadoutSettings : public Core::SOCacheName {
    QUOR_TYPE(SOBattleReadoutSettings);
};

/// A readout of what the run gains of an item.
class SOBattleReadoutItemData : public SOBattleReadoutSettings {
    QUOR_TYPE(SOBattleReadoutItemData);

public:
    virtual Ref<ItemData> GetData() const = 0;
};

/// A currency of the currency table, by its ID.
class SOBattleReadoutCurrency : public SOBattleReadoutItemData {
    QUOR_TYPE(SOBattleReadoutCurrency);

public:
    /// Throws for an ID that the table does not hold.
    Ref<ItemData> GetData() const override;

private:
    std::string m_Value;
};

/// The points of the run's zone-control event.
class SOBattleReadoutEventPoints : public SOBattleReadoutItemData {
    QUOR_TYPE(SOBattleReadoutEventPoints);

public:
    /// Throws when the run's event has no zone control.
    Ref<ItemData> GetData() const override;
};

/// A readout of one of the hero's stats.
class SOBattleReadoutStat : public SOBattleReadoutSettings {
    QUOR_TYPE(SOBattleReadoutStat);

public:
    const Ref<SOStatUnit>& Stat() const { return m_Stat; }

private:
    Ref<SOStatUnit> m_Stat;
};
