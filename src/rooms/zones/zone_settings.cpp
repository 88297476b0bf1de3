#include "rooms/zones/zone_settings.h"

#include "engine/reflect/register.h"
#include "run/ui/readouts/battle_readout_settings.h"

QUOR_REGISTER(ZoneSettings) {
    QUOR_FIELDS(m_BattleReadoutSettings);
}
