/*
 * Tests the account's spending against a range that the import methods fill.
 */
#include "store/purchases/usd_spent_requirement.h"

#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "store/purchases/account_store.h"

QUOR_REGISTER(USDSpentRequirement) {
    QUOR_FIELDS(m_min, m_max);
    QUOR_METHOD(ImportReqVar01);
    QUOR_METHOD(ImportReqVar02);
}

bool USDSpentRequirement::Evaluate(const RequirementArgs&) const {
    const auto store = Director::Get<AccountStore>();
    // Without a store the spending counts as 0, so a range that starts at 0 still holds.
    const float spent = store ? store->CashSpent() : 0;
    return m_min <= spent && spent <= m_max;
}

std::string USDSpentRequirement::OnDataValidate() {
    if (m_min < 0) return "min value can not be less than zero!";
    // As the minimum is not negative here, this also rejects a negative maximum.
    return m_max < m_min ? "min value can not be more than max!" : "";
}
