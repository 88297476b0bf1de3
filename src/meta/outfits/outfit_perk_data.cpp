/*
 * Ties a rank's perk to its ability, its requirement and the account key that marks it unlocked.
 * The perk row stores no state: IsUnlocked() asks the account inventory for the perk's own ID,
 * MeetsRequirement() asks the requirement table, and neither looks at the other's answer.
 */
#include "meta/outfits/outfit_perk_data.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "data/authoring/validate_attributes.h"
#include "data/requirements/requirement_db.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "meta/outfits/outfit_data.h"

QUOR_REGISTER(OutfitPerkSetData) {
    QUOR_FIELDS(m_GroupID);
    // A blank ID passes validation, while a filled one must name a row of the ability table.
    QUOR_FIELD(m_AbilityDataID).Mark(Data::Validate::String::ForeignKey<AbilityDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_EquipOnly);
    QUOR_FIELD(m_RequirementID).Mark(Data::Validate::String::ForeignKey<RequirementDB>(Data::Blanks::Allowed));
}

QUOR_REGISTER(OutfitPerkSetDB) {
    type.Mark(DatabaseSourceAttribute{"KeyData_Outfit.xlsx"});
}

Ref<AbilityData> OutfitPerkSetData::Ability() const {
    return AbilityDB::Get(m_AbilityDataID);
}

bool OutfitPerkSetData::IsUnlocked() const {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // Without an inventory the perk counts as locked.
    return inventory && inventory->HasKey(m_ID);
}

bool OutfitPerkSetData::MeetsRequirement() const {
    return m_RequirementID.empty() || RequirementDB::Instance()->MeetsRequirements(m_RequirementID, {});
}

std::string OutfitPerkSetData::RequirementText() const {
    if (m_RequirementID.empty()) return {};
    const auto table = RequirementDB::Instance();
    return table ? table->GetRequirementText(m_RequirementID) : std::string();
}

void OutfitPerkSetDB::AddValidationDependencies(TypeList& dependencies) {
    // The foreign keys registered above are checked against these two tables.
    dependencies.push_back(&TypeOf<AbilityDB>());
    dependencies.push_back(&TypeOf<RequirementDB>());
}

RankPerkEntryData::RankPerkEntryData(const Ref<OutfitRankSetData>& rank, bool unlocked)
    : m_Rank(rank), m_Unlocked(unlocked) {
    // ID() and Type() follow m_Rank without a check, so an empty rank has to be refused here.
    if (!rank) throw engine::ArgumentNullException("rank");
}

const std::string& RankPerkEntryData::ID() const {
    return m_Rank->ID();
}

const engine::Type& RankPerkEntryData::Type() const {
    return m_Rank->GetType();
}
