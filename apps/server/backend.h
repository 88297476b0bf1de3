#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "apps/server/content_host.h"
#include "apps/server/controls.h"
#include "apps/server/http_server.h"
#include "apps/server/store.h"

namespace server {

/// The local backend: the endpoint document, the content host and the game protocol behind one port.
class Backend {
public:
    /// Only a development backend answers the "dev." commands.
    Backend(const std::filesystem::path& contentFolder, const std::filesystem::path& dataFolder,
            bool development = false);

    /// Listens, writes "settings.json" and serves until it is told to end. Port 0 is the last run's when that is
    /// free, so that a client which starts offline still knows where to find the server.
    void Serve(int port);

private:
    void LoadKeys();
    void Listen(HttpServer& http, int port);
    void WriteSettings() const;

    HttpReply Answer(const HttpRequest& request);
    HttpReply Route(const HttpRequest& request, const Controls& controls, int64_t now);
    HttpReply SignInIdentity(std::string_view body, int64_t now);
    std::filesystem::path ContentFolder(const Controls& controls) const;
    void FollowContent(const Controls& controls);
    std::string EndpointDocument(const Controls& controls) const;

    std::filesystem::path m_ContentFolder;
    std::filesystem::path m_DataFolder;
    Store m_Store;
    ControlFile m_ControlFile;
    ContentHost m_Content;
    std::string m_Url;
    bool m_Development;
};

} // namespace server
