#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"

namespace engine {
class Image;
class Sprite;
} // namespace engine

/// Sprites by name.
namespace SpriteUtil {

/// Shows an atlas sprite at once, or loads one from the content bundles. Does nothing without an image or a name.
void SetImageSprite(const Ref<engine::Image>& image, const std::string& spriteName);
/// These two look in the atlases only, and log nothing.
Ref<engine::Sprite> GetSprite(std::string_view spriteName);
bool HasSprite(std::string_view spriteName);

} // namespace SpriteUtil
