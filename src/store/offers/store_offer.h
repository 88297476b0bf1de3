#pragma once

#include <string>

#include "engine/base/ref.h"

class ModelViewData;
class StoreItemData;
class StoreSaleData;

/// Which rule runs a personal offer: once for its duration, a single showing, or as a node of a cycle.
enum class StoreOfferType { Normal = 0, OneOff = 1, Cyclic = 2 };

/// An offer as its card and analytics see it.
class IStoreOffer : public virtual Object {
public:
    virtual Ref<StoreItemData> StoreItemData() const = 0;
    /// The price before the offer, if it shows one.
    virtual Ref<StoreSaleData> StoreSaleData() const = 0;
    /// The model to show, if any.
    virtual Ref<ModelViewData> ModelViewData() const = 0;
    virtual bool HasSaleData() const = 0;
    /// The offer's identity, also the stem of its seen-count key.
    virtual std::string GetUniqueID() const = 0;
    virtual StoreOfferType Type() const = 0;
};
