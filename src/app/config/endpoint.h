#pragma once

#include <string>

#include "engine/reflect/type.h"

/// The published document that points a build at its servers and content, and that can close the game.
class Endpoint : public virtual Object {
    QUOR_TYPE(Endpoint);

public:
    const std::string& ContentBundleLocation() const { return m_ContentBundleLocation; }
    /// With the version that a debug option may force.
    std::string DataBundleLocation() const;
    /// 0 for the latest data, and -1 when the location names no version.
    int32_t GetDataBundleVersion() const;

    std::string GameServer;
    std::string GameServerTavorin;
    bool UseEncryption = false;
    bool VersionExpired = false;
    bool MaintenanceMode = false;
    std::string StorePageURL;
    std::string StorePageURLTavorin;
    std::string TOSURL;
    std::string PrivacyURL;
    int32_t TOSAndPrivacyVersion = 0;

private:
    std::string m_ContentBundleLocation;
    std::string m_DataBundleLocation;
};
