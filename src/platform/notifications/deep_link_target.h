#pragma once

#include "engine/reflect/type.h"

/// Marks a menu that a push may open; no other can be. It is not inherited. The push may set the registered numbers,
/// texts, flags and enumerations of the menu's record, so the menu must cope with any values of them.
///
///     type.Mark(DeepLinkTarget::With<ShopMenuData>());
struct DeepLinkTarget {
    /// `Record` is registered, and has a default constructor.
    template <class Record>
    static DeepLinkTarget With() {
        return {&TypeOf<Record>};
    }

    /// Null for a menu that takes the empty record.
    const engine::Type& (*RecordType)() = nullptr;
};
