#pragma once

#include <string>

#include "engine/base/event.h"

namespace engine {

class Sprite;
class SpriteAtlas;

/// Scenes and templates name an atlas only by its tag, so that the game can choose the resolution. Their sprites are
/// stand-ins without a texture until it supplies an atlas for the tag.
namespace AtlasBinding {

using Supply = Delegate<void(Ref<SpriteAtlas>)>;

/// Raised when content that uses a tag is loaded while no atlas is bound to it. Call back now or later.
Event<std::string, Supply>& AtlasRequested();
Event<Ref<SpriteAtlas>>& AtlasRegistered();

/// Binds the atlas to its tag, in place of any other.
void Register(Ref<SpriteAtlas> atlas);
Ref<Sprite> GetSprite(const std::string& tag, const std::string& name);

} // namespace AtlasBinding
} // namespace engine
