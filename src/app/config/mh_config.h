#pragma once

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace MasterHarnvik::Configs {

/// One complete set of configuration values, held by value.
struct IMHConfigStruct {
    virtual ~IMHConfigStruct() = default;

    /// Accepts every value unless overridden.
    virtual void ValidateConfig() const {}
};

/// A copy of a set of values, or null.
using ConfigValues = std::unique_ptr<IMHConfigStruct>;

/// For tooling that follows a change of the current environment, which a running game never makes.
class IMHConfigurable : public virtual Object {
public:
    virtual void OnEnvironmentChanged(bool fromBuild) = 0;
};

/// The values of one or more environments: base values, and variants for named sub-environments.
class MHConfig : public virtual Object {
    QUOR_TYPE(MHConfig);

public:
    /// What `IndexOfSubEnviroment` gives for an empty name, and for one without an entry.
    static constexpr int BaseValues = -1;
    static constexpr int NoEntry = -2;

    /// Validates the current values of every configuration asset. One that has none is passed over.
    static void ValidateConfigs();

    std::vector<std::string>& EnvironmentTags() { return m_EnvironmentTags; }
    ConfigValues GetConfig(std::string_view subEnv) const { return GetConfig(IndexOfSubEnviroment(subEnv)); }
    /// The base values for a negative index.
    virtual ConfigValues GetConfig(int subEnv) const = 0;
    /// The base values come first.
    std::vector<ConfigValues> GetAllConfigs() const;
    int IndexOfSubEnviroment(std::string_view subEnv) const;
    /// The new entry starts as a copy of the base values.
    bool AddSubEnviroment(std::string_view subEnv);
    bool RemoveSubEnviroment(std::string_view subEnv);

private:
    virtual int EntryCount() const = 0;
    virtual const std::string& EntryName(int index) const = 0;
    virtual void AppendEntry(std::string_view subEnv) = 0;
    virtual void RemoveEntry(int index) = 0;

    std::vector<std::string> m_EnvironmentTags;
};

/// The record for values of type `T`.
template <class T>
class MHConfigT : public MHConfig {
public:
    struct SubConfig {
        QUOR_TEMPLATE_TYPE(SubConfig) { QUOR_FIELDS(SubEnv, Config); }

        std::string SubEnv;
        T Config;
    };

    QUOR_TEMPLATE_TYPE(MHConfigT) { QUOR_FIELDS(m_Config, m_SubConfigs); }

    using MHConfig::GetConfig;
    ConfigValues GetConfig(int subEnv) const final {
        return std::make_unique<T>(subEnv < 0 ? m_Config : At(m_SubConfigs, subEnv).Config);
    }

private:
    int EntryCount() const final { return CountOf(m_SubConfigs); }
    const std::string& EntryName(int index) const final { return At(m_SubConfigs, index).SubEnv; }
    void AppendEntry(std::string_view subEnv) final { m_SubConfigs.push_back({std::string(subEnv), m_Config}); }
    void RemoveEntry(int index) final { m_SubConfigs.erase(m_SubConfigs.begin() + index); }

    T m_Config;
    std::vector<SubConfig> m_SubConfigs;
};

struct MHConfigSortOrder {
    static constexpr int EngineSettings = -100;
    static constexpr int Default = 0;
    static constexpr int PackageManagement = 100;
};

/// A configuration asset: the records of one concern. The game only looks values up; the editing operations are for
/// tooling, and leave each environment on at most one record.
class MHConfigSO : public engine::DataAsset {
    QUOR_TYPE(MHConfigSO);

public:
    /// The folder of the built-in resources that holds all configuration assets.
    static constexpr std::string_view PATH = "Configs";

    virtual std::string ConfigName() const = 0;
    virtual int SortOrder() const { return MHConfigSortOrder::Default; }

    /// The values for the hub's current environment; null without a hub or a record.
    ConfigValues Data() const;
    ConfigValues ValueForEnvironment(std::string_view env, std::string_view subEnv) const;
    ConfigValues ValueForEnvironment(int env, int subEnv) const;
    int IndexForEnvironment(std::string_view env) const;
    int IndexForSubEnvironment(std::string_view env, std::string_view subEnv) const;
    /// The records' own lists.
    std::vector<std::vector<std::string>*> GetTags() const;
    void ValidateConfig() const;

    // A tag is taken by value, since it may be an item of the very list that changes.
    void AddNewConfigForEnv(std::string tag);
    void ClearTag(std::string tag);
    void AddTag(int config, std::string tag);
    void RemoveTag(std::string_view env, std::string tag);
    void AddSubEnv(std::string_view env, std::string_view subEnv);
    void RemoveSubEnv(std::string_view env, std::string_view subEnv);
    virtual void RemoveOrphanedConfigs() = 0;

protected:
    static Ref<MHConfigSO> LoadConfigOf(const engine::Type& assetType);

private:
    virtual std::vector<Ref<MHConfig>> Records() const = 0;
    virtual Ref<MHConfig> AppendRecord() = 0;

    Ref<MHConfig> RecordAt(int index) const;
    void Untag(const std::string& tag);

    Ref<engine::Texture> m_ConfigIcon;
};

/// The asset for records of class `T`.
template <class T>
class MHConfigSOT : public MHConfigSO {
public:
    QUOR_TEMPLATE_TYPE(MHConfigSOT) { QUOR_FIELDS(m_EnvironmentConfigs); }

    /// The asset of this class among the built-in resources, if there is one.
    static Ref<MHConfigSOT> LoadConfig() { return Cast<MHConfigSOT>(LoadConfigOf(TypeOf<MHConfigSOT>())); }

    void RemoveOrphanedConfigs() final {
        std::erase_if(m_EnvironmentConfigs, [](const Ref<T>& record) { return record->EnvironmentTags().empty(); });
    }

protected:
    std::vector<Ref<T>> m_EnvironmentConfigs;

private:
    std::vector<Ref<MHConfig>> Records() const final {
        return {m_EnvironmentConfigs.begin(), m_EnvironmentConfigs.end()};
    }
    Ref<MHConfig> AppendRecord() final { return m_EnvironmentConfigs.emplace_back(New<T>()); }
};

} // namespace MasterHarnvik::Configs
