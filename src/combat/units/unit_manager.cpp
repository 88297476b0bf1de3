/*
 * Registers the abstract base of the registries and raises the exception for an id that
 * `UnitManagerT::AddUnit` finds taken.
 */
#include "combat/units/unit_manager.h"

#include <stdexcept>

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(UnitManager) {
    type.Abstract();
}

void UnitManager::ThrowDuplicate(int id) {
    throw std::invalid_argument(
        Format("UnitManager.AddUnit() An item with the same key has already been added: {0}", id));
}
