#include "core/pools/scene_object_destroy_notifier.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SceneObjectDestroyNotifier) {
    // The off-screen indicator adds one to an object that it follows but does not own.
    type.Mark(engine::MadeByCode{});
}

void SceneObjectDestroyNotifier::OnDestroy() {
    Destroyed(GetSceneObject());
    Core::DebugUtil::Log("destroyed ", Name());
}
