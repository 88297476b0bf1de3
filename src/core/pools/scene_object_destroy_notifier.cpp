#include "core/pools/scene_object_destroy_notifier.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SceneObjectDestroyNotifier) {}

void SceneObjectDestroyNotifier::OnDestroy() {
    Destroyed(GetSceneObject());
    Core::DebugUtil::Log("destroyed ", Name());
}
