/*
 * Gives the manager the offline controller, so a login through it stays unanswered.
 */
#include "platform/social/social_network_manager.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(SocialNetworkManager) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

void SocialNetworkManager::OnCreate() {
    m_Controller = New<OfflineSocialNetworkController>();
}
