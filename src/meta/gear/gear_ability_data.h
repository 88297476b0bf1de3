#pragma once

#include "combat/abilities/ability_data.h"

/// An ability that a worn piece of gear grants from one of its levels on. It brings no stats of its own: the piece's
/// stats come with the loadout.
class GearAbilityData : public BaseAbilityData {
    QUOR_TYPE(GearAbilityData);
};

/// The gear abilities, a table of the ability catalog.
class GearAbilityDB : public AbilityDBBase<GearAbilityDB, GearAbilityData> {};
