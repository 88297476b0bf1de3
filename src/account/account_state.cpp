/*
 * Loads and stores the user data that names the device's account, as JSON under one global
 * preference key. OnCreate takes the stored data or, when none can be read, creates default data
 * of the class given to the constructor. Later changes replace the whole object, and each
 * replacement is written through Dirty.
 */
#include "account/account_state.h"

#include "account/unreadable_text.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "network/rpc/util.h"

QUOR_REGISTER(AccountStateData) {
    QUOR_FIELDS(m_ID);
}

QUOR_REGISTER(AccountStateBase) {
    type.Abstract().Mark(PersistentDirector{});
}

std::string AccountLogTag(std::string_view text) {
    return Core::DebugUtil::ColorString(Color::Cyan, text);
}

std::string AccountStateBase::StoredUserID() {
    // Asks for the base class, since a static call has no m_DataType and only the ID is wanted.
    const auto data = RPC::Util::SafeDeserialize<AccountStateData>(PlayerPrefs::GetGlobalString(KEY));
    return data ? data->ID() : "";
}

void AccountStateBase::OnCreate() {
    // Data read from disk is not written back.
    if (TryLoadFromDisk()) return;
    Log(TypeName() + ".OnCreate() Default account created");
    m_AccountData = Cast<AccountStateData>(m_DataType.Create());
    Dirty();
}

void AccountStateBase::OnNewAccount() {
    Log(TypeName() + ".OnNewAccount() Default account created");
    m_AccountData = Cast<AccountStateData>(m_DataType.Create());
    Dirty();
}

void AccountStateBase::OnUpdateAccount(Ref<AccountStateData> data) {
    Log(TypeName() + ".OnUpdateAccount() Updating account from server " + data->ID());
    m_AccountData = std::move(data);
    Dirty();
}

bool AccountStateBase::TryLoadFromDisk() {
    const std::string json = PlayerPrefs::GetGlobalString(KEY);
    if (json.empty()) {
        Log(Concat(TypeName(), ".OnCreate() ", KEY, " no data on disk for this account"));
        return false;
    }
    // Dirty writes no type tags, so the class to create comes from m_DataType and none is expected
    // in the text.
    m_AccountData = Cast<AccountStateData>(RPC::Util::SafeDeserialize(m_DataType, json, RPC::TypeNameHandling::None));
    if (!m_AccountData) {
        engine::Log::Error(TypeName() + ".OnCreate() Failed to deserialize data " + json);
        // Has to happen before returning, because OnCreate then writes default data under the same
        // key, over this text.
        KeepUnreadableText(KEY, json);
        return false;
    }
    Log(TypeName() + ".InitializeFromDisk() Read from disk \n" + json);
    return true;
}

void AccountStateBase::Dirty() const {
    const std::string json = engine::ToJson(*m_AccountData, {.Tags = engine::TypeTags::None}).Dump(2);
    Log(TypeName() + ".Dirty() Writing to disk \n" + json);
    PlayerPrefs::SetGlobalString(KEY, json);
}

void AccountStateBase::Log(std::string_view text) {
    engine::Log::Info(Concat(AccountLogTag("[Account] "), text));
}
