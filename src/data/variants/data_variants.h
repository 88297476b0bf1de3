#pragma once

#include <string>

#include "core/services/director.h"

/// The variant of the tables that the player is assigned, as the folders below the game see it. The game's service
/// that keeps the assignment implements it.
class IDataVariants : public IDirector {
public:
    virtual const std::string& Variant() const = 0;

    /// The variant of the service that implements this, which is created if need be; empty when none does.
    static std::string Current();
};
