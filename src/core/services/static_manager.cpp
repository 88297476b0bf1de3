/*
 * Decides whether a waking manager may become the instance of its class; the template stores the
 * reference itself, once `Claim` has given true.
 */
#include "core/services/static_manager.h"

#include "core/logging/debug_util.h"
#include "engine/base/exception.h"

bool StaticManagerBase::Claim(const Weak<Object>& instance, const std::type_info& type) {
    if (instance) {
        Core::DebugUtil::DevException(engine::TypeTable::Of(type).Name() + ".OnAwake() An instance already exists.");
        // The refused manager was never stored, so its `OnDestroy` leaves the first one in place.
        Destroy(GetSceneObject());
        return false;
    }
    if (!DestroyOnLoad()) engine::KeepAcrossScenes(GetSceneObject());
    return true;
}

void StaticManagerBase::ThrowNoInstance(const std::type_info& type) {
    throw engine::InvalidOperationException(
        engine::TypeTable::Of(type).Name() +
        ".Instance No instance exists, make sure this object has beeen instatiated before accessing");
}
