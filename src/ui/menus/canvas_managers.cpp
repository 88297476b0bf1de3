/*
 * Puts each question to the registered managers and stops at the first yes. This matters for
 * `TryRegister`, which files the canvas as it answers. With no manager registered, both give
 * false.
 */
#include "ui/menus/canvas_managers.h"

#include <algorithm>

namespace CanvasManagers {

bool TryRegister(const Ref<ISortableStack>& canvas, RegisterCanvasConflictResolution resolution) {
    const auto takes = [&](const CanvasManagerEntry* entry) { return entry->TryRegister(canvas, resolution); };
    return std::ranges::any_of(engine::Registered<CanvasManagerEntry>::All(), takes);
}

bool IsAnyOpen() {
    const auto open = [](const CanvasManagerEntry* entry) { return entry->IsAnyOpen(); };
    return std::ranges::any_of(engine::Registered<CanvasManagerEntry>::All(), open);
}

} // namespace CanvasManagers
