#include "engine/device/url_opener.h"

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {

namespace {

constinit Delegate<void(const std::string&)> s_Redirect;
constinit bool s_RedirectOpens = true;

// A desktop opener that has found no program ends at once; one that has handed the link over may stay with the
// browser. So a link counts as opened when the opener succeeds or is still running after this long.
constexpr auto OpenerVerdictTime = std::chrono::milliseconds(1500);

bool IsAllowed(const std::string& url) {
    static constexpr std::string_view Schemes[] = {"https://", "http://", "mailto:", "market://", "itms-apps://"};
    const auto begins = [&](std::string_view scheme) {
        return strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0;
    };
    return std::ranges::any_of(Schemes, begins) && std::ranges::none_of(url, [](unsigned char c) { return c < ' '; });
}

/// The opener's own output is the desktop's business, not the game's log: it goes nowhere.
struct QuietOutput {
    QuietOutput() {
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~QuietOutput() { posix_spawn_file_actions_destroy(&Actions); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

    posix_spawn_file_actions_t Actions{};
};

/// Waits a short while for the opener's verdict. Empty while it still runs.
std::optional<int> AwaitExit(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + OpenerVerdictTime;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool StartDesktopOpener(std::string url) {
    std::string program = "xdg-open";
    char* const arguments[] = {program.data(), url.data(), nullptr};
    const QuietOutput output;
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, program.c_str(), &output.Actions, nullptr, arguments, environ)) {
        Log::Warning(std::string("[Device] Cannot open a link: cannot start xdg-open: ") + std::strerror(error));
        return false;
    }
    const std::optional<int> status = AwaitExit(child);
    if (!status) {
        // The opener may run for as long as the browser does.
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
        return true;
    }
    if (*status == 0) return true;
    Log::Warning("[Device] Cannot open a link: no program of this desktop takes it (xdg-open ended with " +
                 std::to_string(*status) + ")");
    return false;
}

} // namespace

bool OpenUrl(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("[Device] Refused to open a link that is not a web, mail or store link: " + url);
        return false;
    }
    if (!s_Redirect) return StartDesktopOpener(url);
    s_Redirect(url);
    return s_RedirectOpens;
}

void RedirectOpenedUrls(Delegate<void(const std::string&)> handler, bool opens) {
    s_Redirect = std::move(handler);
    s_RedirectOpens = opens;
}

} // namespace engine
