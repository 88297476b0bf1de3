/*
 * Holds the device's account credentials in one record, loaded from the global preferences when
 * the director is created. A login response reaches SetAccountRecord through OnLogin, which
 * changes the record in place and saves it, while readers see it through the read-only interface.
 * The password is plain in memory and enciphered only in the copy that ProtectingSerializer
 * writes.
 */
#include "account/account_record.h"

#include "account/account_message.h"
#include "account/server/login_response.h"
#include "account/unreadable_text.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/storage/protected_storage.h"
#include "network/rpc/redaction.h"

/// The record itself, which only the director changes.
class AccountRecordDirector::QuorAccountRecord : public IReadonlyQuorAccountRecord {
    QUOR_TYPE(QuorAccountRecord);

public:
    const std::string& AccountID() const override { return m_AccountID; }
    const std::string& Password() const override {
        // The ID and the password must both be set, so a record with an ID alone throws here
        // instead of handing out an empty password.
        if (!HasLocal())
            throw engine::InvalidOperationException(
                "Trying to access an account password without a valid local account");
        return m_Password;
    }
    const std::string& BackendPlayerID() const override { return m_BackendPlayerID; }
    bool IsTavorin() const override { return m_IsTavorin; }
    int64_t CreationTS() const override { return m_CreationTS; }
    const std::string& CreationBV() const override { return m_CreationBV; }
    int32_t CreationAV() const override { return m_CreationAV; }
    bool IsPasswordValid() const override { return !m_Password.empty(); }
    // A cleared record on a build that is not Tavorin qualifies, since clearing empties the
    // password and resets m_HasMigrated.
    bool CanMigrate() const override { return !IsPasswordValid() && !m_HasMigrated && !m_IsTavorin; }

    void SetAccountID(std::string id) { m_AccountID = std::move(id); }
    void SetIsTavorin(bool isTavorin) { m_IsTavorin = isTavorin; }
    void SetHasMigrated(bool hasMigrated) { m_HasMigrated = hasMigrated; }
    void SetBackendPlayerID(std::string id) { m_BackendPlayerID = std::move(id); }
    void SetCreationTS(int64_t timestamp) { m_CreationTS = timestamp; }
    void SetCreationBV(std::string version) { m_CreationBV = std::move(version); }
    void SetCreationAV(int32_t version) { m_CreationAV = version; }
    void SetPassword(std::string password) {
        // Storing an empty password would leave HasLocal false, so a new GUID takes its place.
        if (password.empty()) {
            Core::DebugUtil::DevException(
                "[QuorAccountRecord] Assigning a null password to record this should never happen!");
            password = engine::Guid::NewGuid().ToString();
        }
        // Tells the redaction code the value before it is kept. A password loaded from disk comes
        // through here too, by way of TryUnprotectPassword, so one from an earlier run is known as
        // well.
        RPC::RememberSecret(password);
        m_Password = std::move(password);
    }

    /// These turn a copy into the stored form and back; the second is false when this device cannot.
    void ProtectPassword() {
        // An empty password stays empty, so that a cleared record still reads back as one without
        // a password.
        if (IsPasswordValid()) m_Password = engine::ProtectedStorage::Protect(m_Password);
    }
    bool TryUnprotectPassword() {
        // Having no password is a valid state and not a failure to decipher.
        if (!IsPasswordValid()) return true;
        const std::string password = engine::ProtectedStorage::Unprotect(m_Password).value_or("");
        // An empty result must not reach SetPassword, whose GUID fallback would turn a failed
        // decipher into a made-up password.
        if (!password.empty()) SetPassword(password);
        return !password.empty();
    }

private:
    std::string m_AccountID;
    std::string m_Password;
    bool m_IsTavorin = false;
    bool m_HasMigrated = false;
    std::string m_BackendPlayerID;
    int64_t m_CreationTS = TS_DEFAULT;
    std::string m_CreationBV;
    int32_t m_CreationAV = AV_DEFAULT;
};

QUOR_REGISTER(AccountRecordDirector::QuorAccountRecord) {
    QUOR_FIELDS(m_AccountID, m_Password, m_IsTavorin, m_HasMigrated, m_BackendPlayerID, m_CreationTS, m_CreationBV,
                m_CreationAV);
}

QUOR_REGISTER(AccountRecordDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

using QuorAccountRecord = AccountRecordDirector::QuorAccountRecord;

/// Writes the record with its password enciphered.
class ProtectingSerializer : public MasterHarnvik::JsonRecordSerializer {
public:
    ProtectingSerializer() : JsonRecordSerializer(engine::TypeTags::None) {}

    std::string Serialize(const Ref<Object>& record) override {
        // Works on a copy, because ProtectPassword overwrites the password and the live record
        // must keep the plain one.
        const auto stored = New<QuorAccountRecord>(*Cast<QuorAccountRecord>(record));
        stored->ProtectPassword();
        return JsonRecordSerializer::Serialize(stored);
    }

    Ref<Object> Deserialize(const engine::Type& type, std::string_view text) override {
        const auto record = Cast<QuorAccountRecord>(JsonRecordSerializer::Deserialize(type, text));
        // Null stands both for text that gives no record and for a password that cannot be
        // deciphered, so no record leaves here with the enciphered form as its password.
        return record && record->TryUnprotectPassword() ? record : nullptr;
    }
};

void KeepUnreadableRecord(const std::string& text) {
    KeepUnreadableText(AccountRecordDirector::RecordKey, text);
}

} // namespace

bool IReadonlyQuorAccountRecord::CanCheat() const {
    // Depends on the build alone; nothing in the record affects it.
    return !Core::Util::IsRelease();
}

DateTime IReadonlyQuorAccountRecord::CreationDate() const {
    return Chrono::TimestampToDateTime(static_cast<double>(CreationTS()));
}

Ref<IReadonlyQuorAccountRecord> AccountRecordDirector::Record() {
    return Instance()->m_RecordHandler->Value();
}

void AccountRecordDirector::OnCreate() {
    using namespace MasterHarnvik;
    m_RecordHandler =
        New<RecordHandler<QuorAccountRecord>>(New<ProtectingSerializer>(), New<BaseLogger>(TypeName(), Color::Cyan),
                                              New<GlobalPreferenceStorage>(), std::string(RecordKey));
    // Subscribed before Load, as a failure during that call would otherwise go unheard and the
    // unreadable text would not be kept.
    m_RecordHandler->LoadFailed += &KeepUnreadableRecord;
    m_RecordHandler->Load();
    AccountMessage::RegisterAction(AccountMessage::Type::Login, Bind(this, &AccountRecordDirector::OnLogin),
                                   AccountMessage::CompletePriority::Record);
}

void AccountRecordDirector::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::Login, Bind(this, &AccountRecordDirector::OnLogin));
}

void AccountRecordDirector::OnLogin(const LoginResponse& login) {
    const LoginResponse::User& user = login.user;
    // The Tavorin flag comes from the running build and not from the response.
    SetAccountRecord(user.user_id, user.password, GameUtil::IsTavorinBuild(), user.creation_ts,
                     user.creation_build_version, user.creation_asset_version, login.new_account);
}

void AccountRecordDirector::SetAccountRecord(std::string accountID, std::string password, bool isTavorin,
                                             int64_t creationTS, std::string creationBV, int32_t creationAV,
                                             bool isNewAccount) {
    QuorAccountRecord& record = *m_RecordHandler->Value();
    // If the record holds account A with a password and the response names A without one, the
    // stored password stays. If it names B without one, SetPassword gets the empty string and
    // makes a GUID. This must be worked out before SetAccountID changes the ID that is compared.
    const bool keepsPassword = password.empty() && record.HasLocal() && record.AccountID() == accountID;
    if (!keepsPassword) record.SetPassword(std::move(password));
    record.SetAccountID(std::move(accountID));
    record.SetIsTavorin(isTavorin);
    record.SetCreationTS(creationTS);
    record.SetCreationBV(std::move(creationBV));
    record.SetCreationAV(creationAV);
    // A new account must not inherit the migration flag or the backend ID of the one held before;
    // for a known account both stay as they are.
    if (isNewAccount) {
        record.SetHasMigrated(false);
        record.SetBackendPlayerID({});
    }
    Save();
}

void AccountRecordDirector::ClearAccountRecord() {
    QuorAccountRecord& record = *m_RecordHandler->Value();
    // Overwrites the same object instead of replacing it, so references that Record() gave out
    // earlier show the cleared state too.
    record = QuorAccountRecord();
    record.SetIsTavorin(GameUtil::IsTavorinBuild());
    Save();
}

void AccountRecordDirector::Save() {
    m_RecordHandler->Save();
    // Flushes the preferences at once, so that new credentials do not wait for a later flush.
    PlayerPrefs::Save();
}
