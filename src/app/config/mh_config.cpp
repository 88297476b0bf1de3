/*
 * Looks up configuration assets and picks from them the values for an environment and
 * sub-environment. The environment's name finds the record whose tag list holds it, then the
 * sub-environment's name finds an entry in that record, with the base values as the fallback.
 * Values come out as copies, so setting a field in them does not reach the asset. The editing
 * operations move tags between records and then drop records left without a tag, which shifts the
 * indices of the records after them.
 */
#include "app/config/mh_config.h"

#include "app/config/hub_configuration.h"
#include "app/config/mh_config_component.h"
#include "engine/assets/resources.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/texture.h"

QUOR_REGISTER(MasterHarnvik::Configs::MHConfig) {
    QUOR_FIELDS(m_EnvironmentTags);
}

QUOR_REGISTER(MasterHarnvik::Configs::MHConfigSO) {
    QUOR_FIELDS(m_ConfigIcon);
}

namespace MasterHarnvik {

namespace {

/// `duplicates` is the level at which to say that there are several.
Ref<Object> FirstConfig(const engine::Type& type, engine::LogLevel duplicates) {
    const auto assets = engine::Resources::LoadAll(Configs::MHConfigSO::PATH, type);
    if (assets.size() > 1) {
        engine::Log::Write(
            duplicates,
            "[DataHubPage] more than one hub element found of same type, consider removing one to avoid errors");
    }
    // With several assets the first one that LoadAll lists is used, whatever level the message
    // had.
    return assets.empty() ? nullptr : assets.front();
}

} // namespace

Ref<Object> detail::FindConfig(const engine::Type& type) {
    return FirstConfig(type, engine::LogLevel::Error);
}

Ref<Object> detail::RequireConfig(const engine::Type& type) {
    Ref<Object> config = FindConfig(type);
    if (!config) engine::Log::Error("[DataHubPage] hub element could not be found. Make sure it exists.");
    return config;
}

namespace Configs {

void MHConfig::ValidateConfigs() {
    for (const auto& asset : engine::Resources::LoadAll<MHConfigSO>(MHConfigSO::PATH)) asset->ValidateConfig();
}

std::vector<ConfigValues> MHConfig::GetAllConfigs() const {
    std::vector<ConfigValues> all;
    // Starts at -1, so a record with two entries is asked for -1, 0 and 1 and yields three items.
    for (int i = BaseValues; i < EntryCount(); ++i) all.push_back(GetConfig(i));
    return all;
}

int MHConfig::IndexOfSubEnviroment(std::string_view subEnv) const {
    if (subEnv.empty()) return BaseValues;
    for (int i = 0; i < EntryCount(); ++i) {
        if (EntryName(i) == subEnv) return i;
    }
    // Kept apart from BaseValues so that adding can tell a free name from the empty one. GetConfig
    // sees a negative index either way, so an unknown name reads as the base values.
    return NoEntry;
}

bool MHConfig::AddSubEnviroment(std::string_view subEnv) {
    // The empty name gives BaseValues rather than NoEntry, so it is refused here as well.
    if (IndexOfSubEnviroment(subEnv) != NoEntry) {
        engine::Log::Error(
            Concat("Tried adding a sub enviroment ", subEnv, " that sub enviroment already has a config."));
        return false;
    }
    AppendEntry(subEnv);
    return true;
}

bool MHConfig::RemoveSubEnviroment(std::string_view subEnv) {
    const int index = IndexOfSubEnviroment(subEnv);
    // Covers an unknown name (-2) and the empty name (-1): the base values cannot be removed.
    if (index < 0) {
        engine::Log::Error(Concat("Failed to remove sub enviroment ", subEnv, "."));
        return false;
    }
    RemoveEntry(index);
    return true;
}

ConfigValues MHConfigSO::Data() const {
    const auto hub = HubConfiguration::Instance();
    return hub ? ValueForEnvironment(hub->CurrentEnvironment(), hub->CurrentSubEnvironment()) : nullptr;
}

ConfigValues MHConfigSO::ValueForEnvironment(std::string_view env, std::string_view subEnv) const {
    // Without a record both indices are -1. For the second that would mean the base values, but
    // the overload below tests the environment first and returns null.
    return ValueForEnvironment(IndexForEnvironment(env), IndexForSubEnvironment(env, subEnv));
}

ConfigValues MHConfigSO::ValueForEnvironment(int env, int subEnv) const {
    // The range test covers the environment alone. A negative subEnv selects the base values; any
    // other must be the index of an existing entry.
    return env >= 0 && env < CountOf(Records()) ? RecordAt(env)->GetConfig(subEnv) : nullptr;
}

int MHConfigSO::IndexForEnvironment(std::string_view env) const {
    const auto tagLists = GetTags();
    // GetTags keeps the order of the records, so a position in this list is also the record's
    // index. The first match wins.
    for (int i = 0; i < CountOf(tagLists); ++i) {
        if (ContainsItem(*tagLists[i], env)) return i;
    }
    return -1;
}

int MHConfigSO::IndexForSubEnvironment(std::string_view env, std::string_view subEnv) const {
    const int record = IndexForEnvironment(env);
    return record < 0 ? -1 : RecordAt(record)->IndexOfSubEnviroment(subEnv);
}

std::vector<std::vector<std::string>*> MHConfigSO::GetTags() const {
    std::vector<std::vector<std::string>*> tagLists;
    // The pointers lead into the records themselves, so edits through them change the asset. They
    // hold until their record is removed.
    for (const auto& record : Records()) tagLists.push_back(&record->EnvironmentTags());
    return tagLists;
}

void MHConfigSO::ValidateConfig() const {
    if (const ConfigValues values = Data()) values->ValidateConfig();
}

void MHConfigSO::AddNewConfigForEnv(std::string tag) {
    // Has to come before the append: the orphan removal inside it would delete a new record that
    // has no tag yet.
    ClearTag(tag);
    AppendRecord()->EnvironmentTags().push_back(std::move(tag));
}

void MHConfigSO::ClearTag(std::string tag) {
    Untag(tag);
    RemoveOrphanedConfigs();
}

void MHConfigSO::AddTag(int config, std::string tag) {
    // Resolved before anything changes, since the index may no longer fit once orphans are gone.
    const auto target = RecordAt(config);
    Untag(tag);
    // Untag takes one occurrence from each list, so a duplicate may still be there.
    if (!ContainsItem(target->EnvironmentTags(), tag)) target->EnvironmentTags().push_back(std::move(tag));
    // Runs after the tag is back in place. With records {a} and {b}, adding "a" to record 1
    // empties record 0, which goes, and {b, a} becomes record 0. Adding "a" to record 0 empties
    // and refills it, so it stays.
    RemoveOrphanedConfigs();
}

void MHConfigSO::RemoveTag(std::string_view env, std::string tag) {
    // The index is passed on untested, so env should be one that a record carries.
    if (RemoveFirst(RecordAt(IndexForEnvironment(env))->EnvironmentTags(), tag)) RemoveOrphanedConfigs();
}

void MHConfigSO::AddSubEnv(std::string_view env, std::string_view subEnv) {
    RecordAt(IndexForEnvironment(env))->AddSubEnviroment(subEnv);
}

void MHConfigSO::RemoveSubEnv(std::string_view env, std::string_view subEnv) {
    RecordAt(IndexForEnvironment(env))->RemoveSubEnviroment(subEnv);
}

Ref<MHConfigSO> MHConfigSO::LoadConfigOf(const engine::Type& assetType) {
    return Cast<MHConfigSO>(FirstConfig(assetType, engine::LogLevel::Info));
}

Ref<MHConfig> MHConfigSO::RecordAt(int index) const {
    const auto records = Records();
    return At(records, index);
}

void MHConfigSO::Untag(const std::string& tag) {
    // Leaves emptied records in place; the callers remove them when their own edit is complete.
    for (std::vector<std::string>* tags : GetTags()) RemoveFirst(*tags, tag);
}

} // namespace Configs

} // namespace MasterHarnvik
