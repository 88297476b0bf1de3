/*
 * Holds a weak reference to the camera installed last.
 */
#include "core/util/scene/world_camera.h"

#include "engine/base/ref.h"

namespace {

constinit Weak<IWorldCamera> s_Installed;

} // namespace

void IWorldCamera::Install(IWorldCamera& camera) {
    s_Installed = &camera;
}

void IWorldCamera::Uninstall(IWorldCamera& camera) {
    // A replaced camera that leaves late must not evict its successor.
    if (s_Installed.Lock().Get() == &camera) s_Installed = nullptr;
}

Ref<IWorldCamera> IWorldCamera::Installed() {
    return s_Installed.Lock();
}
