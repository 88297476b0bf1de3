/*
 * Builds file URLs and tells whether a URL stays on this machine, with libcurl taking the URL
 * apart.
 */
#include "engine/net/url.h"

#include <arpa/inet.h>
#include <strings.h>

#include <memory>

#include <curl/curl.h>

#include "engine/base/strings.h"

namespace engine {
namespace {

std::string TakeText(char* text) {
    const std::unique_ptr<char, void (*)(void*)> owner(text, &curl_free);
    return text ? text : "";
}

// Empty when libcurl cannot parse the URL, which `IsLocalUrl` then reports as not local.
std::string HostOf(std::string_view url) {
    const std::unique_ptr<CURLU, void (*)(CURLU*)> parts(curl_url(), &curl_url_cleanup);
    char* host = nullptr;
    if (curl_url_set(parts.get(), CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK)
        curl_url_get(parts.get(), CURLUPART_HOST, &host, 0);
    return TakeText(host);
}

} // namespace

std::string FileUrl(const std::filesystem::path& path) {
    std::string url = "file://";
    for (const auto& name : std::filesystem::absolute(path).relative_path()) url += "/" + EscapeUrl(name.string());
    return url;
}

bool IsFileUrl(std::string_view url) {
    return url.size() >= 5 && strncasecmp(url.data(), "file:", 5) == 0;
}

bool IsLocalUrl(std::string_view url) {
    if (IsFileUrl(url)) return true;
    const std::string host = HostOf(url);
    if (in_addr address{}; inet_pton(AF_INET, host.c_str(), &address) == 1) return ntohl(address.s_addr) >> 24 == 127;
    return host == "localhost" || host == "[::1]";
}

} // namespace engine
