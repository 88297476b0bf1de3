/*
 * Registers a property row's fields for loading, with a minimum of 0 on both floats, and resolves
 * the header's named getters by looking their ID up in the table.
 */
#include "account/account_property_data.h"

#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(AccountPropertyData) {
    QUOR_FIELD(m_BaselineValue).Mark(Data::Validate::Float::MinAttribute(0));
    QUOR_FIELDS(m_IsEnabled);
    QUOR_FIELD(m_MaxValue).Mark(Data::Validate::Float::MinAttribute(0));
    QUOR_METHOD(ImportEnabled).Mark(Data::Import::DefaultArgument(true));
}

QUOR_REGISTER(AccountPropertyDB) {}

Ref<AccountPropertyData> AccountPropertyData::Named(std::string_view id) {
    return AccountPropertyDB::Get(id);
}
