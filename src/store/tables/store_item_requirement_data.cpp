/*
 * Registers the kinds of store requirement with reflection and checks the rows that are loaded
 * into them. A row's type text is turned into a class, the numbered import methods fill that
 * class's fields, and OnDataValidate then gives an empty string for a good row or a message for a
 * bad one. Some checks look only at the row's own values. The level and reference kinds also look
 * into tables, so those have to be filled before validation runs.
 */
#include "store/tables/store_item_requirement_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "meta/level/account_level_data.h"

// Lists the same five operators as the enum in the header, so an operator added there belongs here
// too.
QUOR_ENUM(StoreItemRequirementDataHasKeyCount::Operator, Equal, GreaterThanEqual, GreaterThan, LesserThan,
          LesserThanEqual);

QUOR_REGISTER(StoreItemRequirementData) {
    QUOR_FIELDS(m_GroupID);
}
QUOR_REGISTER(StoreItemRequirementDataAlwaysFalse) {}
QUOR_REGISTER(StoreItemRequirementDataAlwaysTrue) {}
QUOR_REGISTER(StoreItemRequirementDataChapterComplete) {
    QUOR_FIELDS(m_MinChapter, m_MaxChapter);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}
QUOR_REGISTER(StoreItemRequirementDataGroupReference) {
    QUOR_FIELDS(m_GroupRefID);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreItemRequirementDataHasKeyCount) {
    QUOR_FIELDS(m_Key, m_Operator, m_Quantity);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
    QUOR_METHOD(ImportVar03);
}
QUOR_REGISTER(StoreItemRequirementDataIsTavorin) {
    QUOR_FIELDS(m_Value);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreItemRequirementDataLocation) {
    QUOR_FIELDS(m_CountryCode);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreItemRequirementDataPlayerLevel) {
    QUOR_FIELDS(m_MinLevel, m_MaxLevel);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}
QUOR_REGISTER(StoreItemRequirementDataRowReference) {
    QUOR_FIELDS(m_RowRefID);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreItemRequirementDataTimeSince) {
    // No row is meant to be of this kind itself; it carries the field and the import that the
    // three kinds below share.
    type.Abstract();
    QUOR_FIELDS(m_MinSeconds);
    QUOR_METHOD(ImportVar01);
}
// These three add nothing of their own: m_MinSeconds and ImportVar01 are registered on their base.
QUOR_REGISTER(StoreItemRequirementDataTimeSinceActive) {}
QUOR_REGISTER(StoreItemRequirementDataTimeSinceBattled) {}
QUOR_REGISTER(StoreItemRequirementDataTimeSincePurchase) {}
// This kind derives straight from StoreItemRequirementData and not from the TimeSince base, so it
// registers its own m_MinSeconds beside the upper bound.
QUOR_REGISTER(StoreItemRequirementDataTimeSinceInstall) {
    QUOR_FIELDS(m_MinSeconds, m_MaxSeconds);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}
QUOR_REGISTER(StoreItemRequirementDataUSDSpent) {
    QUOR_FIELDS(m_MinSpend, m_MaxSpend);
    QUOR_METHOD(ImportVar01);
    QUOR_METHOD(ImportVar02);
}
QUOR_REGISTER(StoreItemRequirementDB) {}

namespace {

// Stops at the first bad bound, so -1 and -1 report Var01 alone. Zero is accepted for both bounds.
std::string CheckRange(int32_t min, int32_t max) {
    if (min < 0) return "Var01 must >= 0";
    return max < 0 ? "Var02 must >= 0" : "";
}

} // namespace

// Joins the type text to the class prefix: "Location" finds StoreItemRequirementDataLocation. The
// class names are therefore part of the data format, and renaming a class breaks the rows that
// name it.
const engine::Type* StoreItemRequirementData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("StoreItemRequirementData" + type);
}

std::string StoreItemRequirementDataChapterComplete::OnDataValidate() {
    if (m_MinChapter < 0) return "Var01 must be >= 0";
    return m_MaxChapter < 0 ? "Var02 must be >= 0" : "";
}

std::string StoreItemRequirementDataGroupReference::OnDataValidate() {
    if (StoreItemRequirementDB::ContainsCollection(m_GroupRefID)) return {};
    return Concat("Var01 (", m_GroupRefID, ") does not exist in StoreItemRequirementData->GroupID");
}

std::string StoreItemRequirementDataHasKeyCount::OnDataValidate() {
    if (m_Key.empty()) return Concat(m_ID, " the key cannot be empty");
    // A quantity of 0 passes, so a row can compare the count with none at all.
    return m_Quantity < 0 ? Concat(m_ID, " the key cannot have a negative value") : "";
}

std::string StoreItemRequirementDataLocation::OnDataValidate() {
    return m_CountryCode.empty() ? "Var01 cannot be empty" : "";
}

// Levels are indexes that start at 0, so with 50 level rows 49 passes and 50 fails. With an empty
// level table the count is 0 and even the default level of 0 is refused.
std::string StoreItemRequirementDataPlayerLevel::OnDataValidate() {
    const int count = AccountLevelDB::GetCount();
    if (m_MinLevel < 0 || m_MinLevel >= count)
        return Format("Var01 ({0}) does not refer to an existing AccountLevelData", m_MinLevel);
    if (m_MaxLevel < 0 || m_MaxLevel >= count)
        return Format("Var02 ({0}) does not refer to an existing AccountLevelData", m_MaxLevel);
    return {};
}

std::string StoreItemRequirementDataRowReference::OnDataValidate() {
    if (StoreItemRequirementDB::Contains(m_RowRefID)) return {};
    return Concat("Var01 (", m_RowRefID, ") does not exist in StoreItemRequirementData->ID");
}

std::string StoreItemRequirementDataTimeSince::OnDataValidate() {
    return m_MinSeconds < 0 ? "Var01 must >= 0" : "";
}

std::string StoreItemRequirementDataTimeSinceInstall::OnDataValidate() {
    return CheckRange(m_MinSeconds, m_MaxSeconds);
}

std::string StoreItemRequirementDataUSDSpent::OnDataValidate() {
    return CheckRange(m_MinSpend, m_MaxSpend);
}

// The level check reads the row count of AccountLevelDB, the one other table used by the checks
// here; group and row references look into this table itself. A check that reads a further table
// needs it added to this list.
void StoreItemRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountLevelDB>());
}
