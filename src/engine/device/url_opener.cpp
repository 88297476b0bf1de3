#include "engine/device/url_opener.h"

#include <thread>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {

namespace {

constinit Delegate<void(const std::string&)> s_Redirect;

bool IsAllowed(const std::string& url) {
    static constexpr std::string_view Schemes[] = {"https://", "http://", "mailto:", "market://", "itms-apps://"};
    const auto begins = [&](std::string_view scheme) {
        return strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0;
    };
    return std::ranges::any_of(Schemes, begins) && std::ranges::none_of(url, [](unsigned char c) { return c < ' '; });
}

bool StartDesktopOpener(std::string url) {
    std::string program = "xdg-open";
    char* const arguments[] = {program.data(), url.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ)) {
        Log::Warning(std::string("[Device] Cannot open a link: cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    // The opener may run for as long as the browser does.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace

bool OpenUrl(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("[Device] Refused to open a link that is not a web, mail or store link: " + url);
        return false;
    }
    if (!s_Redirect) return StartDesktopOpener(url);
    s_Redirect(url);
    return true;
}

void RedirectOpenedUrls(Delegate<void(const std::string&)> handler) {
    s_Redirect = std::move(handler);
}

} // namespace engine
