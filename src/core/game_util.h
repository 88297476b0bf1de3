#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/reflect/type.h"

namespace engine {
class BackgroundTask;
class Type;
class Camera;
class Transform;
} // namespace engine

/// Small operations that many areas of the game share, which need nothing of the game. The UI's are in
/// ui/util/ignore_input.h, and those that know the game's units, rooms and runs in game/game_util.h.
namespace GameUtil {

inline constexpr int LAYER_INDEX_HITPLAYER = 11;
inline constexpr int LAYER_INDEX_HITENEMY = 12;
inline constexpr int LAYER_INDEX_TRIGGERROOMEXIT = 13;
inline constexpr int LAYER_INDEX_UNITMODEL = 15;
inline constexpr int LAYER_INDEX_ROOMITEMS = 16;
inline constexpr int LAYER_INDEX_ROOMWATER = 17;
inline constexpr int LAYER_INDEX_HITSHIELD = 18;
inline constexpr int LAYER_INDEX_MODELVIEWER = 21;
inline constexpr int LAYER_INDEX_ROOMENDGAP = 23;
inline constexpr int LAYER_INDEX_ROOMBOUNDS = 25;
inline constexpr int LAYER_INDEX_PATHGROUND = 27;
inline constexpr int LAYER_INDEX_PATHFLYING = 28;

/// Layer masks.
inline constexpr int LAYER_DEFAULT = 1;
inline constexpr int LAYER_PLAYER = 1 << LAYER_INDEX_HITPLAYER;
inline constexpr int LAYER_ENEMY = 1 << LAYER_INDEX_HITENEMY;
inline constexpr int LAYER_ROOMITEMS = 1 << LAYER_INDEX_ROOMITEMS;
inline constexpr int LAYER_ROOMWATER = 1 << LAYER_INDEX_ROOMWATER;
inline constexpr int LAYER_ROOMBOUNDS = 1 << LAYER_INDEX_ROOMBOUNDS;

bool IsTavorinBuild();
bool IsPublisherBuild();
bool IsAndroidBuild();
bool IsIOSBuild();

/// The bone that moves a model: its motion root, else its root bone, else the node itself.
Ref<engine::Transform> GetMotionRoot(const Ref<engine::Transform>& node);

/// Maps 0 to 1 onto a fill that leaves a sliver showing at either end.
float PercentToBarFill(float percent);
/// The installed world camera while it has a camera, else the scene's main camera.
Ref<engine::Camera> GetMainCamera();

std::string MaskToString(const std::type_info& enumeration, int32_t mask);
/// The name of the one member whose place in `T` has its bit set, "Many..." for several, and nothing for none.
template <class T>
std::string MaskToString(int32_t mask) {
    return MaskToString(typeid(T), mask);
}
std::string TaskToString(const engine::BackgroundTask& task);

} // namespace GameUtil
