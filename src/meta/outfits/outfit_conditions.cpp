/*
 * Registers a challenge condition's outfit ID for import and checking, and evaluates it by one
 * lookup in the account's outfits.
 */
#include "meta/outfits/outfit_conditions.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"

QUOR_REGISTER(ChallengeConditionDataOutfit) {
    QUOR_FIELD(m_OutfitID).Mark(Data::Validate::String::ForeignKey<OutfitDB>(Data::Blanks::Refused, "Var01"));
    QUOR_METHOD(ImportVar01);
}

bool ChallengeConditionDataOutfit::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                         const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    // Without the account's outfits the condition counts as unmet; delta is written on that path
    // too, as 0.
    const Ref<AccountOutfits> outfits = Director::Get<AccountOutfits>();
    const bool met = outfits && outfits->IsOutfitUnlocked(m_OutfitID);
    delta = met ? 1 : 0;
    return met;
}
