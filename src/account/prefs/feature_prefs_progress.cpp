/*
 * Builds a preferences key for each challenge and tracks those keys in a list that is itself
 * stored as JSON under one further key. Calls that take a challenge go through
 * GetOrCreateFeaturePrefsKey, which lists an unknown key before its integer is read or written.
 * The list lives in one shared state object, which State() loads on demand and the other methods
 * reach through it.
 */
#include "account/prefs/feature_prefs_progress.h"

#include "account/prefs/account_prefs.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "liveops/challenges/challenge_info.h"
#include "network/rpc/util.h"

QUOR_REGISTER(FeaturePrefsProgressState) {
    QUOR_FIELDS(FeatureProgressKeys);
}

FeaturePrefsProgressState& FeaturePrefsProgress::State() {
    if (!m_FeaturePrefsProgressState) m_FeaturePrefsProgressState = Load();
    return *m_FeaturePrefsProgressState;
}

// Runs while the shared state is still unset, so nothing in here may call State(), which would
// enter Load() again. The log loop keeps to this by using the overload that takes a key and goes
// straight to AccountPrefs.
Ref<FeaturePrefsProgressState> FeaturePrefsProgress::Load() {
    const std::string json = AccountPrefs::GetString(PlayerPrefsKeyJson);
    std::string log = "Starting FeaturePrefsProgress";
    auto state = RPC::Util::SafeDeserialize<FeaturePrefsProgressState>(json);
    // A null result becomes an empty state, because State() dereferences whatever is returned
    // here.
    if (!state) {
        state = New<FeaturePrefsProgressState>();
        log += json.empty() ? "\nNo keys in PlayerPrefs" : "\nSerialized data is null";
    }
    for (const std::string& key : state->FeatureProgressKeys)
        log += "\n" + Format("{0} => [{1}]", key, GetIntFeaturePrefsProgress(key));
    Log(log);
    return state;
}

std::string FeaturePrefsProgress::GetOrCreateFeaturePrefsKey(const IChallengeInfo& challenge) {
    std::string key = GetFeatureKey(challenge.FeatureId(), challenge.ID());
    if (!ContainsItem(GetFeatureProgressKeys(), key)) {
        Log("Adding key: " + key);
        AddAndStoreLocally(key);
    }
    return key;
}

void FeaturePrefsProgress::SetIntFeaturePrefsProgress(const IChallengeInfo& challenge, int value) {
    const std::string key = GetOrCreateFeaturePrefsKey(challenge);
    AccountPrefs::SetInt(key, value);
    Log(Format("Setting Key {0} to {1}", key, value));
}

int FeaturePrefsProgress::GetIntFeaturePrefsProgress(const IChallengeInfo& challenge) {
    return GetIntFeaturePrefsProgress(GetOrCreateFeaturePrefsKey(challenge));
}

int FeaturePrefsProgress::GetIntFeaturePrefsProgress(std::string_view key) {
    return AccountPrefs::GetInt(key);
}

// With feature "race" and challenge "7" the result is "FeaturePrefsProgress_race_7".
// ClearFeaturesKeys finds keys by the same prefix, so both must keep building it through
// GetFeatureStartsWith.
std::string FeaturePrefsProgress::GetFeatureKey(std::string_view featureId, std::string_view challengeId) {
    return Concat(GetFeatureStartsWith(featureId), challengeId);
}

std::string FeaturePrefsProgress::GetFeatureStartsWith(std::string_view featureId) {
    return Concat(FeaturePrefix, "_", featureId, "_");
}

void FeaturePrefsProgress::AddAndStoreLocally(const std::string& key) {
    // A key that is already listed is left alone, so the list holds no duplicates from here and
    // the JSON is rewritten only when it grows.
    if (ContainsItem(GetFeatureProgressKeys(), key)) return;
    State().FeatureProgressKeys.push_back(key);
    AccountPrefs::SetString(PlayerPrefsKeyJson, RPC::Util::BuildJson(State()));
}

void FeaturePrefsProgress::ClearFeaturesKeys(std::string_view featureId) {
    const std::string prefix = GetFeatureStartsWith(featureId);
    // The predicate deletes as it tests, which works because std::erase_if applies it exactly once
    // to each element.
    std::erase_if(State().FeatureProgressKeys, [&](const std::string& key) {
        if (!key.starts_with(prefix)) return false;
        const bool deleted = AccountPrefs::DeleteKeyIfExists(key);
        Log("[" + key + (deleted ? "] Deleted key: " + key : "] Tried to delete key that doesn't exist!"));
        return deleted;
    });
}

void FeaturePrefsProgress::Log(std::string_view message) {
    Core::DebugUtil::Log(QuorDebugOptions::LogsFeaturePrefs, GetLogPrefix(), message);
}
