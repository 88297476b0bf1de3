/*
 * Registers the divider pool for reflection, listing no fields.
 */
#include "ui/tabs/tab_divider_pool.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(TabDividerWidgetPool) {}
