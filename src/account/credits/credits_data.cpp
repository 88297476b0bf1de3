/*
 * Registers the credits tables and resolves the IDs that join them: a studio row names a group
 * collection, and a group row names a member. Each link is stored as text and looked up at every
 * call. Validation checks the same links, so each table that holds one names the other as a
 * validation dependency.
 */
#include "account/credits/credits_data.h"

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"

using Data::Validate::String::ForeignKey;
using Data::Validate::String::NonEmptyAttribute;

QUOR_REGISTER(CreditsMemberData) {
    QUOR_FIELDS(m_MemberName);
    QUOR_FIELD(m_JobLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(CreditsGroupData) {
    QUOR_FIELD(m_GroupID).Mark(NonEmptyAttribute());
    QUOR_FIELD(m_GroupLoc).Mark(NonEmptyAttribute());
    QUOR_FIELD(m_CreditMemberID).Mark(ForeignKey<CreditsMemberDB>());
}

QUOR_REGISTER(CreditsStudioData) {
    // This is the studio's own collection ID, returned by CollectionID. The group that the row
    // points to is in m_CreditsGroupID.
    QUOR_FIELD(m_GroupID).Mark(NonEmptyAttribute());
    QUOR_FIELD(m_StudioLoc).Mark(NonEmptyAttribute());
    QUOR_FIELD(m_CreditsGroupID).Mark(ForeignKey<CreditsGroupDB>());
}

QUOR_REGISTER(CreditsMemberDB) {}
QUOR_REGISTER(CreditsGroupDB) {}
QUOR_REGISTER(CreditsStudioDB) {
    // The credits show every studio.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<CreditsMemberData> CreditsGroupData::CreditMember() const {
    return CreditsMemberDB::GetOrDefault(m_CreditMemberID);
}

void CreditsGroupDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<CreditsMemberDB>());
}

Ref<CreditsGroupDB::Collection> CreditsStudioData::CreditsGroupCollection() const {
    return CreditsGroupDB::GetCollection(m_CreditsGroupID);
}

void CreditsStudioDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<CreditsGroupDB>());
}
