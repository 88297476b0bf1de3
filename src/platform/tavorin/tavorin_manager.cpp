/*
 * Marks the manager as a persistent director and creates its controller in `OnCreate`, before any
 * forwarding call dereferences it.
 */
#include "platform/tavorin/tavorin_manager.h"

#include "engine/reflect/register.h"
#include "platform/tavorin/tavorin_controllers.h"

QUOR_REGISTER(TavorinManager) {
    type.Mark(PersistentDirector{});
}

void TavorinManager::OnCreate() {
    m_TavorinSDKController = New<TavorinSDKController>();
}
