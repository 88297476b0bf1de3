#pragma once

#include "engine/base/object.h"
#include "engine/base/registered.h"
#include "ui/menus/registered_canvases.h"

class ISortableStack;

/// A manager of canvases beside the menu manager (the tutorial's layers), as the menu framework knows it: a scene's
/// menu loader hands it the canvases that are not menus, and no menu answers the back button while one of its canvases
/// is open. The manager registers its entry in its own source file:
///
///     const engine::Registered<CanvasManagerEntry> s_Entry{{"Tutorial", &TryRegister, &IsAnyOpen}};
struct CanvasManagerEntry {
    const char* Name;
    /// Files the canvas and gives true when it is of the manager's kind; otherwise does nothing and gives false.
    bool (*TryRegister)(const Ref<ISortableStack>& canvas, RegisterCanvasConflictResolution resolution);
    bool (*IsAnyOpen)();
};

/// The registered managers, asked in the order of their names.
namespace CanvasManagers {

/// Hands the canvas to the first manager of its kind; false when none takes it.
bool TryRegister(const Ref<ISortableStack>& canvas, RegisterCanvasConflictResolution resolution);
/// Whether a canvas of any manager is open.
bool IsAnyOpen();

} // namespace CanvasManagers
