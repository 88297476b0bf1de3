#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"

namespace engine {
class Graphic;
class Material;
class SceneObject;
} // namespace engine

/// Operations on the engine's UI components that many menus share.
namespace Core::UIUtil {

/// Two units, not localised. A larger unit is used only above its threshold, so 60 seconds read "60s".
std::string SecondsToString(float seconds);
std::string SecondsToStringDays(float seconds);
std::string SecondsToStringHours(float seconds);
std::string SecondsToStringMinutes(float seconds);
std::string SecondsToStringSeconds(float seconds);

/// "500KB" below half a megabyte, and "0.5MB" from there on.
std::string BytesToString(uint64_t bytes);
/// With two decimals and no unit.
std::string BytesToMB(uint64_t bytes);
int64_t MbToBytes(float megabytes);
/// "1.5k" from a thousand on.
std::string VertsToString(int32_t count);

/// A new material at every call.
Ref<engine::Material> GetGreyscaleMat();

/// Gives the graphic a greyscale material of its own. An amount of 0 clears its material, whatever that was. A clear
/// tint means none.
void SetGreyscale(engine::Graphic& graphic, float amount, float brightness = 1, const Color& tint = Color::Clear);
void SetGreyscale(engine::Graphic& graphic, bool grey, float brightness = 1, const Color& tint = Color::Clear);
/// On every graphic of the object and its active descendants.
void SetGreyscale(engine::SceneObject& sceneObject, bool grey, float brightness = 1, const Color& tint = Color::Clear);

} // namespace Core::UIUtil
