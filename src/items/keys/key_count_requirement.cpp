/*
 * Tests a requirement against the number of a key that the account's inventory holds.
 */
#include "items/keys/key_count_requirement.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"

QUOR_REGISTER(ContextRequirementData_KeyCount) {
    type.Abstract();
    QUOR_FIELDS(m_Variable01);
    QUOR_FIELD(m_Variable02).Mark(Data::Validate::String::ExistsInCatalog<KeyCatalog>());
    QUOR_FIELDS(m_Variable03);
}

bool ContextRequirementData_KeyCount::Evaluate(const RequirementArgs&) const {
    const int quantity = QuorAccount::Inventory()->GetKeyQuantity(m_Variable02);
    // The held quantity is the left operand: 5 held, Operator::Equal and an m_Variable03 of 3
    // compares 5 with 3 and fails.
    return EvaluateOperator(static_cast<float>(quantity), m_Variable01, static_cast<float>(m_Variable03));
}
