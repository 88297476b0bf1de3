#pragma once

#include "engine/base/log.h"

namespace engine {

/// Calls code whose failure must not end the caller's own work. An exception is logged, and gives false.
template <class Function>
bool RunGuarded(Function&& function) {
    try {
        function();
        return true;
    } catch (const std::exception& exception) {
        Log::Exception(exception);
        return false;
    }
}

} // namespace engine
