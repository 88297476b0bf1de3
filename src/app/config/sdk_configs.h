/*
 * Each concern follows one pattern: a values type derived from IMHConfigStruct, a record that
 * holds base values and sub-environment variants of it, and an asset that holds the records and
 * matches them to environments. The shared templates do the lookup and editing, so a concern adds
 * little more than its fields, a name and sometimes a sort order. None of the values types
 * overrides ValidateConfig, so validation accepts whatever they contain. A new concern also needs
 * its types registered in the source file.
 */
#pragma once

#include "app/config/mh_config_component.h"
#include "app/config/package_config.h"

// The configuration of each outside service and of the build: its values, their record, and the asset of records.
namespace MasterHarnvik::Configs {

/// The attribution service.
class AttributionValues : public IMHConfigStruct {
    QUOR_TYPE(AttributionValues);

public:
    enum class ConfigEnvironment { Sandbox, Production };
    /// New values have level 0, which names none.
    enum class ConfigLogLevel { Verbose = 1, Debug, Info, Warn, Error, Assert, Suppress };

    /// The token of the running platform.
    const std::string& AppToken() const;
    ConfigEnvironment Environement() const { return m_Environement; }
    bool AllowLogLevel() const { return m_AllowLogLevel; }
    // Returned whether or not AllowLogLevel is set, so a caller that respects the flag has to test
    // it first.
    ConfigLogLevel LogLevel() const { return m_LogLevel; }

private:
    std::string m_AndroidAppToken;
    std::string m_IOSAppToken;
    // Starts as Sandbox, the enumerator with value 0.
    ConfigEnvironment m_Environement{};
    bool m_AllowLogLevel = false;
    ConfigLogLevel m_LogLevel{};
};

// GetConfig returns a pointer to the base struct, so a reader casts it to Config to reach the
// fields. The aliases let that reader name the types through the record.
class MhAttributionConfig : public MHConfigT<AttributionValues> {
public:
    using Config = AttributionValues;
    using ConfigEnvironment = Config::ConfigEnvironment;
    using ConfigLogLevel = Config::ConfigLogLevel;
};

class AttributionConfigSO : public MHConfigSOT<MhAttributionConfig> {
public:
    std::string ConfigName() const override { return "Attribution"; }
};

// Keeps the asset once it is found. While there is none, each call to Config searches again and
// logs the error again.
class AttributionConfigComponent : public MHConfigComponent<AttributionConfigSO> {};

/// The analytics service.
struct AnalyticsServiceValues : IMHConfigStruct {
    enum class Environment { Dev, Live };

    std::string m_DevEnvironmentKey;
    std::string m_LiveEnvironmentKey;
    // Starts as Dev. The struct stores the choice without applying it, so a reader picks the
    // matching key itself.
    Environment m_SelectedKey{};
};

class AnalyticsServiceConfig : public MHConfigT<AnalyticsServiceValues> {
public:
    using Config = AnalyticsServiceValues;
};

class AnalyticsServiceConfigSO : public MHConfigSOT<AnalyticsServiceConfig> {
public:
    std::string ConfigName() const override { return "AnalyticsService"; }
};

/// The ad network.
struct AdMediationValues : IMHConfigStruct {
    const std::string& AppKey() const { return m_AndroidAppKey; }

    std::string m_iOSAppKey;
    std::string m_AndroidAppKey;
};

class AdMediationConfig : public MHConfigT<AdMediationValues> {
public:
    using Config = AdMediationValues;
};

class AdMediationConfigSO : public MHConfigSOT<AdMediationConfig> {
public:
    std::string ConfigName() const override { return "AdMediation"; }
};

/// The offer-wall service.
class OfferWallValues : public IMHConfigStruct {
    QUOR_TYPE(OfferWallValues);

public:
    const std::string& SDKKey() const { return m_AndroidSDKKey; }
    const std::string& OfferWallPlacementName() const { return m_OfferWallPlacementName; }

private:
    std::string m_AndroidSDKKey;
    std::string m_IOSSDKKey;
    std::string m_OfferWallPlacementName;
};

class MhOfferWallConfig : public MHConfigT<OfferWallValues> {
public:
    using Config = OfferWallValues;
};

class OfferWallConfigSO : public MHConfigSOT<MhOfferWallConfig> {
public:
    std::string ConfigName() const override { return "OfferWall"; }
};

// Derive from this to read the offer-wall asset; the search is put off until Config is first
// called.
class OfferWallConfigComponent : public MHConfigComponent<OfferWallConfigSO> {};

/// The application's identity.
struct EngineSettingsValues : IMHConfigStruct {
    std::string m_ProductName;
    std::string m_AndroidPackageName;
    // Copying the values, as GetConfig and a new sub-environment do, copies the reference: the
    // copies share one texture, while the strings are separate.
    Ref<engine::Texture> m_AndroidIcon;
    Ref<engine::Texture> m_AndroidAdaptiveBackground;
    Ref<engine::Texture> m_AndroidAdaptiveForeground;
    std::string m_iOSBundleIdentifier;
    Ref<engine::Texture> m_iOSIcon;
    std::string m_TargetMinimumIOSVersion;
};

class EngineSettingsConfig : public MHConfigT<EngineSettingsValues> {
public:
    using Config = EngineSettingsValues;
};

class EngineSettingsConfigSO : public MHConfigSOT<EngineSettingsConfig> {
public:
    std::string ConfigName() const override { return "EngineSettings"; }
    // At -100 this is below the default 0 and the package asset's 100, so ascending order puts it
    // first.
    int SortOrder() const override { return MHConfigSortOrder::EngineSettings; }
};

/// Which packages a build keeps, and which files it renames.
struct PackageManagementValues : IMHConfigStruct {
    struct PackageAction {
        /// By the names of the packages; case decides only between otherwise equal ones.
        bool operator<(const PackageAction& other) const;

        // Must be set before entries are compared, because operator< reads the package's name
        // through it.
        Ref<PackageConfigSO> m_Package;
        // An entry added without an explicit choice keeps its package.
        PackageConfigSO::Action m_Action = PackageConfigSO::Action::Keep;
    };

    // Offers no setters: the fields are filled through reflection. The notes have no accessor
    // either and serve whoever edits the asset.
    class FileRename {
        QUOR_TYPE(FileRename);

    public:
        const std::string& Path() const { return m_Path; }
        const std::string& ToName() const { return m_ToName; }

    private:
        std::string m_Path;
        std::string m_ToName;
        std::string m_Notes;
    };

    // Static, so a message can be logged without a set of values at hand.
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void DevException(std::string_view text);

    // Held in the order in which entries were stored; nothing here sorts them, so code that wants
    // them by name sorts with operator<. A new sub-environment gets its own list of actions, but
    // its entries refer to the same package assets.
    std::vector<PackageAction> m_PackageConfigs;
    std::vector<FileRename> m_Rename;
};

class PackageManagementConfig : public MHConfigT<PackageManagementValues> {
public:
    using Config = PackageManagementValues;
};

class PackageManagementConfigSO : public MHConfigSOT<PackageManagementConfig> {
public:
    std::string ConfigName() const override { return "PackageManagement"; }
    // At 100 this is the highest of the sort orders, so ascending order puts it last.
    int SortOrder() const override { return MHConfigSortOrder::PackageManagement; }
};

} // namespace MasterHarnvik::Configs
