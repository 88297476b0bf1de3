/*
 * Decides whether gear meets a challenge's slot, rarity and family filters, where an empty filter
 * lets everything pass. One condition judges the piece handed over as context, the other looks up
 * what the account wears now and ignores the context. Both share GearPasses for rarity and family
 * and handle the slot themselves, the first by slot kind and the second by slot row.
 */
#include "meta/gear/gear_conditions.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"

QUOR_REGISTER(ChallengeConditionDataGear) {
    QUOR_FIELD(m_GearRarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>(Data::Blanks::Allowed, "Var01"));
    QUOR_FIELDS(m_GearSlot, m_GearGroupID);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}

QUOR_REGISTER(ChallengeConditionDataEquippedGearCount) {
    QUOR_FIELD(m_GearRarity).Mark(Data::Validate::String::ForeignKey<GearRarityDB>(Data::Blanks::Allowed, "Var01"));
    QUOR_FIELD(m_GearSlot).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed, "Var02"));
    QUOR_FIELDS(m_GearGroupID);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}

bool GearPasses(const GearInstance& gear, const std::string& rarityID, const std::string& groupID) {
    // Rarity and family live on the gear row and not on the piece, so a piece whose row is not
    // found fails even with both filters empty.
    const Ref<GearData> row = GearDB::GetOrDefault(gear.DataID());
    return row && (rarityID.empty() || row->RarityID() == rarityID) && (groupID.empty() || row->GroupID() == groupID);
}

std::string ValidateGearGroupID(const std::string& groupID) {
    // An empty ID means no family filter and is valid. An empty result means no error.
    if (groupID.empty() || GearDB::GearGroups().contains(groupID)) return {};
    return Concat("GroupID -> ", groupID, " could not be found in GearDB");
}

bool ChallengeConditionDataGear::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                       const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    delta = 0;
    if (!context) return false;
    const auto* gear = dynamic_cast<const GearInstance*>(context.Get());
    // A context of another type goes to WrongContext, while a missing one has already returned
    // false quietly.
    if (!gear) return WrongContext(*context, "GearInstance");
    const bool met =
        (m_GearSlot == GearSlot::None || gear->Slot() == m_GearSlot) && GearPasses(*gear, m_GearRarity, m_GearGroupID);
    delta = met ? 1 : 0;
    return met;
}

bool ChallengeConditionDataEquippedGearCount::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>&,
                                                    const Ref<IAccountPropertyContext>&, int32_t& delta) const {
    delta = 0;
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (!gear) return false;
    const auto passes = [&](std::string_view slotID) {
        // An empty slot gives no piece and so does not pass.
        const Ref<GearInstance> worn = gear->GetEquippedGear(GearSlotDB::GetOrDefault(slotID).Get());
        return worn && GearPasses(*worn, m_GearRarity, m_GearGroupID);
    };
    if (!m_GearSlot.empty()) {
        delta = 1;
        return passes(m_GearSlot);
    }
    // Slot rows are counted, not kinds: if only the pieces in Ring01 and Ring02 pass, `delta` is 2
    // and the condition is met.
    for (const char* slot : {"Weapon", "Backpack", "Ring01", "Ring02", "Relic01", "Relic02", "Bracelet", "Amulet"})
        delta += passes(slot) ? 1 : 0;
    return delta >= 1;
}
