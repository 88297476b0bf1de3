#include "app/config/endpoint.h"

#include "content/bundles/asset_bundle_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Endpoint) {
    QUOR_FIELD(GameServer).Key("gameserver");
    QUOR_FIELD(GameServerTavorin).Key("gameserver_tavorin");
    QUOR_FIELDS(UseEncryption, VersionExpired, MaintenanceMode, StorePageURL);
    QUOR_FIELD(StorePageURLTavorin).Key("StorePageURL_Tavorin");
    QUOR_FIELDS(TOSURL, PrivacyURL);
    QUOR_FIELD(TOSAndPrivacyVersion).Key("TOSVersion");
    QUOR_FIELD(m_ContentBundleLocation).Key("assetBundleLocation");
    QUOR_FIELD(m_DataBundleLocation).Key("dataBundleLocation");
}

std::string Endpoint::DataBundleLocation() const {
    int32_t forced = 0;
    if (!QuorDebugOptions::ForceBuildBundleVersion.IsIntSet(forced)) return m_DataBundleLocation;
    const int32_t version = AssetBundleUtil::GetBundleVersionFromURL(m_DataBundleLocation);
    if (version < 0) return m_DataBundleLocation;
    if (version == 0) return engine::Replace(m_DataBundleLocation, "latest", Concat("v", forced));

    // The host or the port may hold the same digits.
    std::string location = m_DataBundleLocation;
    const size_t first = location.find("/v") + 2;
    return location.replace(first, location.find_first_not_of("0123456789", first) - first, Concat(forced));
}

int32_t Endpoint::GetDataBundleVersion() const {
    int32_t forced = 0;
    return QuorDebugOptions::ForceBuildBundleVersion.IsIntSet(forced)
               ? forced
               : AssetBundleUtil::GetBundleVersionFromURL(m_DataBundleLocation);
}
