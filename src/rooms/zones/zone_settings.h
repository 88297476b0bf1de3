#pragma once

#include "core/util/assets/so_cache_name.h"

class SOBattleReadoutSettings;

/// One kind of zone, shared by every zone of that kind.
class ZoneSettings : public Core::SOCacheName {
    QUOR_TYPE(ZoneSettings);

public:
    /// How the battle HUD shows what this kind gives; may be empty.
    const Ref<SOBattleReadoutSettings>& BattleReadoutSettings() const { return m_BattleReadoutSettings; }

private:
    // TODO(rooms/zones): the model, the process pushed at each tick, the floating amount and the running process.
    Ref<SOBattleReadoutSettings> m_BattleReadoutSettings;
};
