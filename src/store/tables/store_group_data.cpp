/*
 * Registers the fields of the store tabs, looks up the tabs that code names directly, and checks
 * that the table has enough enabled tabs and the required rows.
 */
#include "store/tables/store_group_data.h"

#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(StoreGroupData) {
    QUOR_FIELDS(m_IsEnabled, m_GroupID, m_Priority);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_AllowNewBadges);
    QUOR_METHOD(ImportEnabled);
}

QUOR_REGISTER(StoreGroupDB) {
    // The store shows every group.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<DataCollection<StoreGroupData>> StoreGroupData::MainGroup() {
    return StoreGroupDB::GetCollection(MainGroupID);
}

// PersonalOffer is the ID of a single row, whereas Main above is a GroupID that several tabs can
// share.
Ref<StoreGroupData> StoreGroupData::PersonalOffer() {
    return StoreGroupDB::Get(PersonalOfferID);
}

std::string StoreGroupData::LocalizedName() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string StoreGroupDB::OnDataValidate() {
    int enabled = 0;
    for (const Ref<StoreGroupData>& group : GetValues()) enabled += group->Enabled() ? 1 : 0;
    // With a minimum of 2, one enabled tab and three disabled ones fail.
    if (enabled < MinGroupCount) return Format("Requires at least {0} Tab(s) to be Enabled", MinGroupCount);
    // A required row only has to exist: a disabled one passes here, though it did not count above.
    for (const char* id : RequiredGroupIDs) {
        if (!ContainsKey(id)) return Concat("StoreItemData must contain a row with ID: '", id, "'");
    }
    return {};
}
