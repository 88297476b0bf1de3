#include "fx/models/so_gear_content.h"

#include "act/graph/act_tree.h"
#include "act/hosts/content_tree_behaviour.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SOGearContent) {
    QUOR_FIELDS(m_ContentSource, m_ContentTree);
}
