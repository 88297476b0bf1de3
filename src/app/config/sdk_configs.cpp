/*
 * Registers the value types, records and assets of the services and the build for reflection, and
 * holds the few value methods that compute something. Fields are listed by name, so a field added
 * to a values class has to be added to its list here as well.
 */
#include "app/config/sdk_configs.h"

#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/gfx/texture.h"

using namespace MasterHarnvik::Configs;

QUOR_ENUM(AttributionValues::ConfigEnvironment, Sandbox, Production);
// The numbering starts at 1 in the header, so a fresh value of 0 matches none of these names.
QUOR_ENUM(AttributionValues::ConfigLogLevel, Verbose, Debug, Info, Warn, Error, Assert, Suppress);
QUOR_REGISTER(AttributionValues) {
    QUOR_FIELDS(m_AndroidAppToken, m_IOSAppToken, m_Environement, m_AllowLogLevel, m_LogLevel);
}
// Empty because the class adds no fields: the values and sub-environment entries are listed by the
// MHConfigT base, and the asset's records by MHConfigSOT.
QUOR_REGISTER(MhAttributionConfig) {}
QUOR_REGISTER(AttributionConfigSO) {}

QUOR_ENUM(AnalyticsServiceValues::Environment, Dev, Live);
QUOR_REGISTER(AnalyticsServiceValues) {
    QUOR_FIELDS(m_DevEnvironmentKey, m_LiveEnvironmentKey, m_SelectedKey);
}
QUOR_REGISTER(AnalyticsServiceConfig) {}
QUOR_REGISTER(AnalyticsServiceConfigSO) {}

QUOR_REGISTER(AdMediationValues) {
    QUOR_FIELDS(m_iOSAppKey, m_AndroidAppKey);
}
QUOR_REGISTER(AdMediationConfig) {}
QUOR_REGISTER(AdMediationConfigSO) {}

QUOR_REGISTER(OfferWallValues) {
    QUOR_FIELDS(m_AndroidSDKKey, m_IOSSDKKey, m_OfferWallPlacementName);
}
QUOR_REGISTER(MhOfferWallConfig) {}
QUOR_REGISTER(OfferWallConfigSO) {}

QUOR_REGISTER(EngineSettingsValues) {
    QUOR_FIELDS(m_ProductName, m_AndroidPackageName, m_AndroidIcon, m_AndroidAdaptiveBackground,
                m_AndroidAdaptiveForeground, m_iOSBundleIdentifier, m_iOSIcon, m_TargetMinimumIOSVersion);
}
QUOR_REGISTER(EngineSettingsConfig) {}
QUOR_REGISTER(EngineSettingsConfigSO) {}

QUOR_REGISTER(PackageManagementValues::PackageAction) {
    QUOR_FIELDS(m_Package, m_Action);
}
QUOR_REGISTER(PackageManagementValues::FileRename) {
    QUOR_FIELDS(m_Path, m_ToName, m_Notes);
}
QUOR_REGISTER(PackageManagementValues) {
    QUOR_FIELDS(m_PackageConfigs, m_Rename);
}
QUOR_REGISTER(PackageManagementConfig) {}
QUOR_REGISTER(PackageManagementConfigSO) {}

namespace {

std::string Tagged(std::string_view text) {
    // The tag is fixed, since the values are a plain struct without an asset name to show.
    return Concat("[PackageManagementConfigSO]  ", text);
}

} // namespace

const std::string& AttributionValues::AppToken() const {
    // Anything that is not an iOS build gets the Android token.
    return GameUtil::IsIOSBuild() ? m_IOSAppToken : m_AndroidAppToken;
}

// Both packages must be set, as their names are read without a test. Two entries with the same
// name compare false both ways, which sorting needs in order to treat them as equal.
bool PackageManagementValues::PackageAction::operator<(const PackageAction& other) const {
    const std::string& name = m_Package->Name();
    const std::string& otherName = other.m_Package->Name();
    const int order = engine::CompareIgnoreCase(name, otherName);
    // Lower case has the higher code, and comes first.
    return order != 0 ? order < 0 : name > otherName;
}

void PackageManagementValues::Log(std::string_view text) {
    engine::Log::Info(Tagged(text));
}

void PackageManagementValues::LogWarning(std::string_view text) {
    engine::Log::Warning(Tagged(text));
}

void PackageManagementValues::LogError(std::string_view text) {
    engine::Log::Error(Tagged(text));
}

void PackageManagementValues::DevException(std::string_view text) {
    Core::DebugUtil::DevException(Tagged(text));
}
