#pragma once

#include "core/options/debug_option.h"
#include "engine/reflect/register.h"

/// The mark by which the option registry finds a list that nobody has used yet.
struct DebugOptionListAttribute {
    DebugOption::ListInitializer Initialize;
};

/// Registers a `DebugOptionList` and defines its `Declare`. It goes in the source file, at global scope.
///
///     QUOR_DEBUG_OPTIONS(DoorDebugOptions) {
///         LogsDoors.Declare(DebugOption::Group::Log, "Logs Doors", {.Default = On});
///         OpenAll.Declare("Cheat", "Open All Doors");
///     }
#define QUOR_DEBUG_OPTIONS(List)                                \
    QUOR_REGISTER(List) {                                       \
        type.Mark(DebugOptionListAttribute{&List::Initialize}); \
    }                                                           \
    void List::Declare()
