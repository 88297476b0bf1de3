/*
 * Registers the fields of a gear asset and of its attachments for reflection; the accessors in the
 * header only read them.
 */
#include "fx/models/so_gear_content.h"

#include "act/graph/act_tree.h"
#include "act/hosts/content_tree_behaviour.h"
#include "combat/units/locators/locators.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(SOGearContent::Attachement) {
    QUOR_FIELDS(m_Prefab, m_Locator, m_UnequipLocator, m_RigName);
}
QUOR_REGISTER(SOGearContent) {
    QUOR_FIELDS(m_ContentSource, m_ContentTree, m_Attachments);
}
