/*
 * Loads the sprite by its path anew at each enabling and puts it on the image that Awake looked
 * up.
 */
#include "ui/widgets/resources_sprite_behaviour.h"

#include "core/logging/debug_util.h"
#include "engine/assets/resources.h"
#include "engine/gfx/sprite.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"

QUOR_REGISTER(ResourcesSpriteBehaviour) {
    QUOR_FIELDS(m_ResourcePath);
}

void ResourcesSpriteBehaviour::Awake() {
    m_Image = GetComponent<engine::Image>();
}

void ResourcesSpriteBehaviour::OnEnable() {
    const auto sprite = engine::Resources::Load<engine::Sprite>(m_ResourcePath);
    m_Image->SetSprite(sprite);
    // Reported after the assignment, so a failed load leaves the image empty and not with an older
    // sprite.
    if (!sprite)
        Core::DebugUtil::DevException("ResourcesSpriteBehaviour.OnEnable() No sprite at path " + m_ResourcePath);
}

void ResourcesSpriteBehaviour::OnDisable() {
    m_Image->SetSprite(nullptr);
}
