#pragma once

#include <string>

#include "engine/base/ref.h"

class SOGraphicFilter;

/// What a widget needs to show an item.
class IItemVisData : public virtual Object {
public:
    virtual std::string LocalizedName() const = 0;
    virtual std::string LocalizedDescription() const = 0;
    /// These two are sprite names.
    virtual std::string PrimaryImageRaw() const = 0;
    virtual std::string SecondaryImage() const = 0;
    /// Either may be empty.
    virtual Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const = 0;
    virtual Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const = 0;
};
