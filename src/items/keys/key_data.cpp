/*
 * Registers key rows, looks up three fixed keys and checks the length of row IDs.
 */
#include "items/keys/key_data.h"

#include "core/localization/loc_util.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(KeyData) {
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_ReportAnalytics);
}

QUOR_REGISTER(KeyDB) {}

Ref<KeyData> KeyData::AccountLevel() {
    return KeyDB::Get(AccountLevelID);
}

Ref<KeyData> KeyData::HLogsForceOn() {
    return KeyDB::Get(HLogsForceOnID);
}

Ref<KeyData> KeyData::AccountBanned() {
    return KeyDB::Get(AccountBannedID);
}

std::string KeyData::LocalizedName() const {
    return m_NameLoc.empty() ? m_ID : LocUtil::Localize(m_NameLoc);
}

std::string KeyData::OnDataValidate() {
    // The cast comes before the subtraction to keep it signed: 5 characters give -15 and pass,
    // while 23 give 3 and an error.
    const int excess = static_cast<int>(engine::Utf8Length(m_ID)) - MAX_ID_LENGTH;
    if (excess <= 0) return {};
    return Format("ID {0} is {1} characters over the {2} character limit", m_ID, excess, MAX_ID_LENGTH);
}
