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

/// A new material at every call.
Ref<engine::Material> GetGreyscaleMat();

/// Gives the graphic a greyscale material of its own. An amount of 0 clears its material, whatever that was. A clear
/// tint means none.
void SetGreyscale(engine::Graphic& graphic, float amount, float brightness = 1, const Color& tint = Color::Clear);
void SetGreyscale(engine::Graphic& graphic, bool grey, float brightness = 1, const Color& tint = Color::Clear);
/// On every graphic of the object and its active descendants.
void SetGreyscale(engine::SceneObject& sceneObject, bool grey, float brightness = 1, const Color& tint = Color::Clear);

} // namespace Core::UIUtil
