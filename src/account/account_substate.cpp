/*
 * Loads, resets and stores the record of an account substate, as JSON in the global preferences.
 * InitializeFromDisk reads the record; InitializeFromServer reads or resets it and then lets the
 * derived class apply the login. Dirty only marks a change for WriteToDisk, while ForceDirty
 * writes and flushes at once. The account root must exist first, since its ID is part of the key.
 */
#include "account/account_substate.h"

#include "account/quor_account.h"
#include "account/unreadable_text.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/rpc/util.h"

QUOR_ENUM(DiskDirectorType, ClientOnly, ClientServer);

QUOR_REGISTER(DiskDirectorData) {
    QUOR_FIELDS(m_Timestamp);
}

QUOR_REGISTER(AccountSubstateBase) {
    type.Mark(PersistentDirector{});
}

void DiskDirectorData::SetTimestamp() {
    m_Timestamp = Chrono::UtcNowTimestamp();
}

std::string AccountSubstateBase::KeyFor(std::string_view userID, const engine::Type& substate) {
    // User "42" and a type named "AccountSession" give "42.AccountSession", so accounts on one
    // device do not share records.
    return Concat(userID, ".", substate.Name());
}

std::optional<std::string> AccountSubstateBase::GetKey() const {
    if (const auto account = Director::Get<QuorAccount>()) return KeyFor(account->UserData()->ID(), GetType());
    engine::Log::Error(TypeName() + ".GetKey() User data must be initialized first");
    return std::nullopt;
}

bool AccountSubstateBase::LoadFromDisk() {
    if (const std::optional<std::string> key = GetKey()) {
        const std::string json = PlayerPrefs::GetGlobalString(*key);
        if (!json.empty()) return TakeStoredText(*key, json);
        Log("LoadFromDisk", *key + " no data on disk for this account");
    }
    // Reached without a key as well as without stored text; both start from a reset record.
    ResetRecord();
    Dirty();
    return false;
}

bool AccountSubstateBase::TakeStoredText(const std::string& key, const std::string& json) {
    // WriteToDisk asks the same method, so reading and writing agree on tags. Changing its answer
    // also changes how text already stored is read.
    const bool hasTags = JSONTypeNameHandling() != engine::TypeTags::None;
    const auto typeNames = hasTags ? RPC::TypeNameHandling::Auto : RPC::TypeNameHandling::None;
    if (const Ref<Object> record = RPC::Util::SafeDeserialize(RecordType(), json, typeNames)) {
        Log("LoadFromDisk", Concat(key, " from disk \n", json));
        SetRecord(record);
        return true;
    }
    // Kept first, because ForceDirty overwrites the text under the same key. The report comes
    // last, when a reset record is already in place.
    KeepUnreadableText(key, json);
    ResetRecord();
    ForceDirty();
    Core::DebugUtil::DevException(TypeName() + ".InitializeFromDisk() Failed to deserialize state \n" + json);
    return false;
}

void AccountSubstateBase::InitializeFromDisk(bool firstInit) {
    LoadFromDisk();
    OnInitializeFromDisk(firstInit);
}

void AccountSubstateBase::InitializeFromServer(const LoginResponse& login) {
    const bool serverHoldsState = Type() == DiskDirectorType::ClientServer;
    // A ClientServer substate drops what is on disk unless LoadFromDiskBeforeServer asks for it;
    // any other type reads its stored record even at a server login.
    if (serverHoldsState && !LoadFromDiskBeforeServer()) {
        ResetRecord();
    } else {
        LoadFromDisk();
    }
    OnInitializeFromServer(login);
    if (serverHoldsState) Dirty("InitializeFromServer");
}

void AccountSubstateBase::Dirty(std::string_view log) {
    // Repeated calls without a text are logged once until the next write; a call with a text is
    // logged each time.
    if (!m_Dirty || !log.empty()) Log("Dirty", log);
    m_Dirty = true;
}

void AccountSubstateBase::ForceDirty(std::string_view log) {
    m_Dirty = true;
    std::string json;
    WriteToDisk(json);
    PlayerPrefs::Save();
    Log("ForceDirty", log.empty() ? json : Concat(log, "\n", json));
}

bool AccountSubstateBase::WriteToDisk(std::string& json) {
    json.clear();
    if (!m_Dirty) return false;
    const std::optional<std::string> key = GetKey();
    // The flag stays set without a key, so a later call tries the write again.
    if (!key) return false;

    // Cleared before the hook and not after the write, so that a Dirty call made by the hook still
    // leads to another write.
    m_Dirty = false;
    OnPreWriteToDisk();
    Record().SetTimestamp();
    json = engine::ToJson(Record(), {.Tags = JSONTypeNameHandling()}).Dump();
    PlayerPrefs::SetGlobalString(*key, json);
    return true;
}

std::string AccountSubstateBase::LogPrefix(std::string_view context) const {
    return Concat("[Account] ", TypeName(), ".", context, "() ");
}

void AccountSubstateBase::Log(std::string_view context, std::string_view text) const {
    engine::Log::Info(Concat(AccountLogTag(LogPrefix(context)), text));
}

void AccountSubstateBase::LogWarning(std::string_view context, std::string_view text) const {
    engine::Log::Warning(Concat(LogPrefix(context), text));
}

void AccountSubstateBase::LogError(std::string_view context, std::string_view text) const {
    engine::Log::Error(Concat(LogPrefix(context), text));
}
