#pragma once

#include "items/readouts/readout_item.h"

class CurrencyData;

/// Something on the HUD that stands for a currency, such as a readout that a store button beside it leads from.
class ICurrencyItemProvider : public virtual Object {
public:
    /// None when what it shows is not a currency.
    virtual Ref<::CurrencyData> CurrencyData() const = 0;
};

/// A HUD readout that offers its item as a currency, so that the store button on it can find that currency's group.
class CurrencyReadoutItem : public ReadoutItem, public ICurrencyItemProvider {
    QUOR_TYPE(CurrencyReadoutItem);

public:
    Ref<::CurrencyData> CurrencyData() const override;
};
