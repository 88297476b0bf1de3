#pragma once

#include <string>
#include <string_view>

#include "engine/base/object.h"
#include "engine/base/ref.h"

namespace engine {
class Sprite;
}

/// Shows one sprite at a time, by name.
class ISpriteLoader : public virtual Object {
public:
    virtual void SetSprite(const std::string& spriteName) = 0;
    virtual void UnloadSprite() = 0;
};

/// Where the UI framework finds a loaded atlas sprite by name, registered by whoever keeps the atlases:
/// `const engine::Registered<SpriteFinder> s_Finder{{"SpriteManager", &Find}};`. The first by name answers.
struct SpriteFinder {
    const char* Name;
    /// Empty when no loaded atlas has it; logs nothing.
    Ref<engine::Sprite> (*Find)(std::string_view spriteName);
};

/// Empty for an empty name, or when there is no finder.
Ref<engine::Sprite> FindAtlasSprite(std::string_view spriteName);
