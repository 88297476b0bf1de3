#pragma once

#include "core/messaging/messaging.h"

/// A breadcrumb was added, changed or removed; the record is the `Breadcrumb`.
struct BreadcrumbMessage : Messaging<BreadcrumbMessage> {
    enum class Type { Update = 0, Add = 1, Remove = 2 };
};
