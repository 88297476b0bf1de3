#pragma once

#include <string>

#include "apps/server/command.h"

/// Defines and registers a guard of "item.use_dispenser" and "item.use_dispensers", inside `namespace server`. The body
/// has `call`, `id` (the dispenser's) and `granted`, and throws a `Refusal` to refuse the use:
///
///     QUOR_DISPENSER_GUARD("lamp.oil") {
///         if (id == "LampRefill" && call.GetAccount().Count("Lamp") == 0) throw Refusal("There is no lamp to fill");
///     }
#define QUOR_DISPENSER_GUARD(name) QUOR_DISPENSER_GUARD_AS(QUOR_JOIN(CheckDispenser, __LINE__), name)
#define QUOR_DISPENSER_GUARD_AS(function, name)                                                      \
    static void function(const Call& call, const std::string& id, Inventory& granted);               \
    static const ::engine::Registered<DispenserGuard> QUOR_JOIN(function, Entry)({name, &function}); \
    static void function([[maybe_unused]] const Call& call, [[maybe_unused]] const std::string& id,  \
                         [[maybe_unused]] Inventory& granted)

namespace server {

/// A rule that the server keeps for a family of generated dispensers, which the client's checks alone cannot be
/// trusted with. Every guard sees every use, before its cost is taken, and passes over the dispensers of other
/// families.
struct DispenserGuard {
    const char* Name;
    /// Adds to `granted` what the use leaves in the account besides the dispenser's own rewards.
    void (*Check)(const Call& call, const std::string& id, Inventory& granted);
};

} // namespace server
