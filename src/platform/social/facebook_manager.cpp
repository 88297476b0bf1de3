/*
 * Gives the manager a `FacebookDummyController` as its controller when it is created.
 */
#include "platform/social/facebook_manager.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(FacebookManager) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

void FacebookManager::OnCreate() {
    m_Controller = New<FacebookDummyController>();
}
