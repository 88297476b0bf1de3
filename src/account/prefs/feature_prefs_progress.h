#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/account_substate.h"

class IChallengeInfo;

struct FeaturePrefsProgressState : DiskDirectorData {
    std::vector<std::string> FeatureProgressKeys;
};

/// Keeps one integer of local progress for each challenge in the account's preferences, and a list of their keys. The
/// list is read once a run, at the first use, which needs a signed-in account.
class FeaturePrefsProgress {
public:
    static constexpr std::string_view FeaturePrefix = "FeaturePrefsProgress";
    static constexpr std::string_view PlayerPrefsKeyJson = "FeaturePrefsProgressState";

    FeaturePrefsProgress() = delete;

    static std::string GetOrCreateFeaturePrefsKey(const IChallengeInfo& challenge);
    static void SetIntFeaturePrefsProgress(const IChallengeInfo& challenge, int value);
    /// Reading lists the key too.
    static int GetIntFeaturePrefsProgress(const IChallengeInfo& challenge);
    static int GetIntFeaturePrefsProgress(std::string_view key);

    static std::string GetFeatureKey(std::string_view featureId, std::string_view challengeId);
    static std::string GetFeatureStartsWith(std::string_view featureId);
    static const std::vector<std::string>& GetFeatureProgressKeys() { return State().FeatureProgressKeys; }
    static void AddAndStoreLocally(const std::string& key);
    /// Deletes and unlists those of the feature's keys that the device's own store has. Progress values stay.
    static void ClearFeaturesKeys(std::string_view featureId);

private:
    static FeaturePrefsProgressState& State();
    static Ref<FeaturePrefsProgressState> Load();
    static const char* GetLogPrefix() { return "[FeaturePrefsProgress] "; }
    static void Log(std::string_view message);

    static inline constinit Ref<FeaturePrefsProgressState> m_FeaturePrefsProgressState;
};
