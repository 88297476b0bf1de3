/*
 * Keeps a record as JSON text in the preference store. Load reads the text under the key and turns
 * it into m_Value; Save goes the other way and then flushes the storage. The storage passed to the
 * constructor decides whether the text belongs to the device or to the profile.
 */
#include "analytics/record_handler.h"

#include "core/player_prefs.h"
#include "network/rpc/redaction.h"
#include "network/rpc/util.h"

namespace MasterHarnvik {

std::string JsonRecordSerializer::Serialize(const Ref<Object>& record) {
    std::string text = engine::WriteJson(engine::Value::Of(*record), {.Tags = m_NameHandling}).Dump();
    // Raised once the text is built, so a listener that changes the record does not alter what is
    // returned here.
    Serialized(record);
    return text;
}

Ref<Object> JsonRecordSerializer::Deserialize(const engine::Type& type, std::string_view text) {
    return RPC::Util::SafeDeserialize(type, text, RPC::TypeNameHandling::None);
}

void GlobalPreferenceStorage::SetString(std::string_view key, std::string_view data) {
    PlayerPrefs::SetGlobalString(key, data);
}

std::string GlobalPreferenceStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetGlobalString(key, defaultValue);
}

void PlayerPreferenceStorage::Save() {
    PlayerPrefs::Save();
}

void PlayerPreferenceStorage::SetString(std::string_view key, std::string_view data) {
    PlayerPrefs::SetString(key, data);
}

std::string PlayerPreferenceStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

RecordHandlerBase::RecordHandlerBase(const engine::Type& type, Ref<ISerializer> serializer, Ref<ILogger> logger,
                                     Ref<IStorage> storage, std::string key)
    : m_Type(type),
      m_Serializer(std::move(serializer)),
      m_Logger(std::move(logger)),
      m_Storage(std::move(storage)),
      m_Key(std::move(key)) {}

void RecordHandlerBase::Load() {
    const std::string& key = GetStorageKey();
    const std::string text = m_Storage->GetString(key, {});
    // The default goes in first, so an empty store and a failed read both leave a usable record
    // instead of an older value.
    m_Value = m_Type.Create();
    if (text.empty()) return m_Logger->Log(key, "No data on disk");

    m_Logger->Log(key, "Loaded from disk:\n" + RPC::Redact(text));
    if (const Ref<Object> stored = m_Serializer->Deserialize(m_Type, text)) {
        m_Value = stored;
    } else {
        m_Logger->LogError(key, "Failed to deserialize json");
        // Listeners get the text as it was stored, while the log line above has it redacted.
        LoadFailed(text);
    }
}

void RecordHandlerBase::Save() {
    // Serialize dereferences the record, so there must be one by now; Load provides it.
    const std::string text = m_Serializer->Serialize(m_Value);
    m_Storage->SetString(GetStorageKey(), text);
    m_Storage->Save();
    m_Logger->Log(GetStorageKey(), " Value Written to disk:\n" + RPC::Redact(text));
    Saved();
}

} // namespace MasterHarnvik
