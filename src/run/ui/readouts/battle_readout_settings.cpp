/*
 * Registers the kinds of battle readout and finds the item behind those that show one: a currency
 * by its ID, or the points of the current event's zone control.
 */
#include "run/ui/readouts/battle_readout_settings.h"

#include "combat/stats/so_stat.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "run/account_battle.h"
#include "run/battle_context.h"

QUOR_REGISTER(SOBattleReadoutSettings) {}
QUOR_REGISTER(SOBattleReadoutItemData) {}
QUOR_REGISTER(SOBattleReadoutCurrency) {
    // Validation accepts a blank or an ID found in KeyCatalog, while GetData looks the value up in
    // CurrencyDB.
    QUOR_FIELD(m_Value).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>(Data::Blanks::Allowed));
}
QUOR_REGISTER(SOBattleReadoutEventPoints) {}
QUOR_REGISTER(SOBattleReadoutStat) {
    QUOR_FIELDS(m_Stat);
}

Ref<ItemData> SOBattleReadoutCurrency::GetData() const {
    return CurrencyDB::Get(m_Value);
}

Ref<ItemData> SOBattleReadoutEventPoints::GetData() const {
    const auto battle = Director::Get<AccountBattle>();
    // No battle, no context and no zone-control controller all end in the same exception below.
    // Without a context the event ID in its message is left empty.
    const auto context = battle ? battle->Context() : nullptr;
    Ref<EventComponentZoneControlController> zoneControl;
    if (context && context->TryGetEventComponentController(zoneControl)) return zoneControl->EventPoints();
    throw engine::InvalidOperationException("[SOBattleReadoutEventPoints] Event " +
                                            (context ? context->GetEventID() : std::string()) +
                                            " does not have a ZoneControl");
}
