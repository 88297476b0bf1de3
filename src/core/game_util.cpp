/*
 * Answers small questions without keeping state: how the program was built, which bone or camera
 * to use, and how a value reads as text or as a bar fill. The bone and camera look-ups try the
 * preferred source first and fall back to a general one.
 */
#include "core/game_util.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/types/enum_members.h"
#include "core/util/scene/hierarchy_util.h"
#include "core/util/scene/world_camera.h"
#include "engine/gfx/camera.h"
#include "engine/scene/background_task.h"
#include "engine/scene/transform.h"

namespace GameUtil {

namespace {

std::string InnermostMessage(const std::exception& error) {
    try {
        // Throws only if the error carries another, so each level recurses into its cause and the
        // deepest one reaches the return below.
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return InnermostMessage(inner);
    }
    return error.what();
}

} // namespace

bool IsTavorinBuild() {
    return Core::BuildConfig::Current().Flavour == Core::BuildFlavour::Tavorin;
}

bool IsPublisherBuild() {
    return Core::BuildConfig::Current().Flavour == Core::BuildFlavour::Publisher;
}

bool IsAndroidBuild() {
    return Core::BuildConfig::Current().Platform == Core::BuildPlatform::Android;
}

bool IsIOSBuild() {
    return Core::BuildConfig::Current().Platform == Core::BuildPlatform::IOS;
}

Ref<engine::Transform> GetMotionRoot(const Ref<engine::Transform>& node) {
    for (const char* name : {"bn_motionRoot01", "bn_root01"}) {
        if (Ref<engine::Transform> bone = Core::Util::FindInTransformChildren(node, name)) return bone;
    }
    return node;
}

float PercentToBarFill(float percent) {
    // 0 gives 0.03, 0.5 gives 0.5 and 1 gives 0.97; the clamp holds 1.5 at 0.97 too.
    return 0.03f + 0.94f * engine::Clamp01(percent);
}

Ref<engine::Camera> GetMainCamera() {
    if (const Ref<IWorldCamera> world = IWorldCamera::Installed(); world && world->WorldCamera())
        return world->WorldCamera();
    return engine::Camera::Main();
}

std::string MaskToString(const std::type_info& enumeration, int32_t mask) {
    const std::vector<std::string> names = EnumMemberNames(enumeration);
    std::string picked;
    // A bit stands for a place in the list of names, not for a member's value: with names A, B and
    // C, mask 4 gives C and mask 6 gives "Many...". The cap of 32 keeps the shift within the
    // mask's width.
    for (size_t bit = 0; bit < std::min<size_t>(names.size(), 32); ++bit) {
        if (((mask >> bit) & 1) == 0) continue;
        if (!picked.empty()) return "Many...";
        picked = names[bit];
    }
    return picked;
}

std::string TaskToString(const engine::BackgroundTask& task) {
    const std::string status = Concat("Status: ", task.GetStatus());
    try {
        // An exception_ptr can be read only by throwing it again, and rethrowing a null one is
        // undefined, hence the check.
        if (task.Error()) std::rethrow_exception(task.Error());
    } catch (const std::exception& error) {
        return Concat(status, " Exception: ", InnermostMessage(error), "\n\nFull Exception:\n",
                      Core::DebugUtil::ExceptionToString(error));
    }
    return status;
}

} // namespace GameUtil
