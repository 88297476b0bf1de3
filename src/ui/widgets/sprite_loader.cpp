/*
 * Looks a sprite up through the first registered finder, which is not asked for an empty name.
 */
#include "ui/widgets/sprite_loader.h"

#include "engine/base/registered.h"
#include "engine/gfx/sprite.h"

Ref<engine::Sprite> FindAtlasSprite(std::string_view spriteName) {
    if (spriteName.empty()) return nullptr;
    const SpriteFinder* finder = engine::Registered<SpriteFinder>::First();
    return finder ? finder->Find(spriteName) : nullptr;
}
