/*
 * Offers sprites by name to code that need not know where they come from: showing one goes to
 * SpriteLoaderBehaviour, finding one to SpriteManager. An empty name is stopped before either.
 */
#include "content/sprites/sprite_util.h"

#include "content/sprites/sprite_loader_behaviour.h"
#include "content/sprites/sprite_manager.h"
#include "engine/base/registered.h"
#include "ui/widgets/sprite_loader.h"

namespace SpriteUtil {

void SetImageSprite(const Ref<engine::Image>& image, const std::string& spriteName) {
    if (image && !spriteName.empty()) SpriteLoaderBehaviour::LoadSprite(image, spriteName);
}

Ref<engine::Sprite> GetSprite(std::string_view spriteName) {
    Ref<engine::Sprite> sprite;
    if (!spriteName.empty()) SpriteManager::Instance()->TryGetSprite(spriteName, sprite);
    return sprite;
}

bool HasSprite(std::string_view spriteName) {
    return !GetSprite(spriteName).IsEmpty();
}

} // namespace SpriteUtil

namespace {
// Being a namespace-scope object, it registers the look-up during static initialisation, without a
// call.
const engine::Registered<SpriteFinder> s_SpriteFinder{{"SpriteManager", &SpriteUtil::GetSprite}};
} // namespace
