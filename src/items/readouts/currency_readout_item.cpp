/*
 * Offers the readout's item as a currency by casting it.
 */
#include "items/readouts/currency_readout_item.h"

#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"

QUOR_REGISTER(CurrencyReadoutItem) {}

Ref<CurrencyData> CurrencyReadoutItem::CurrencyData() const {
    // The `::` is needed because the method's name hides the class.
    return Cast<::CurrencyData>(Data());
}
