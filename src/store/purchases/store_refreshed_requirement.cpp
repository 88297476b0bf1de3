/*
 * A missing account store counts as not refreshed, so the requirement fails to hold rather than
 * throwing.
 */
#include "store/purchases/store_refreshed_requirement.h"

#include "engine/reflect/register.h"
#include "store/purchases/account_store.h"

QUOR_REGISTER(StoreRefreshedRequirement) {}

bool StoreRefreshedRequirement::Evaluate(const RequirementArgs&) const {
    const auto store = Director::Get<AccountStore>();
    return store && store->IsAvailable();
}
