#pragma once

#include <string_view>

#include "engine/base/ref.h"

/// An item of a list that answers for itself whether one of its breadcrumb states is on.
class IBreadcrumbItem : public virtual Object {
public:
    virtual bool GetState(std::string_view stateName) const = 0;
};
