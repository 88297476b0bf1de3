/*
 * Gives a login or an ordinary command one made-up reply and aborts when the request's state and
 * its error callback disagree. The settings and the clock are prepared once. Each input then
 * creates the service, starts a session, queues a request, delivers the reply and destroys the
 * service, so no state of it reaches the next input.
 */
#include <cstdlib>

#include "account/server/login_response.h"
#include "core/time/chrono.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/storage/settings.h"
#include "fuzz/fuzz_target.h"
#include "network/rpc/cipher.h"
#include "network/rpc/service.h"

namespace {

constexpr const char* Key = "0123456789abcdef";

/// The bits of an input's first byte.
enum Mode : uint8_t { Login = 1, Encryption = 2, ServerEnciphers = 4 };

struct FuzzCommand : RPC::Command {
    // A login is sent alone and without a session; the other kind is the reverse, and so does not
    // update the server time.
    explicit FuzzCommand(bool isLogin) : Command("fuzz", {.CanBatch = !isLogin, .RequireSession = !isLogin}) {}
    bool UpdateServerTime() const override { return !RequireSession; }
};

} // namespace

QUOR_FUZZ_INIT(rpc_reply)(int*, char***) {
    engine::Log::SetConsoleOutput(false);
    engine::Settings::Set("preSessionKey", Key);
    engine::Settings::Set("iv", "AAAAAAAAAAAAAAAAAAAAAA==");
    Chrono::Initialize();
    return 0;
}

/// The input is a mode byte, the date header, a line break and the body. No frame is stepped, so nothing is sent.
QUOR_FUZZ_INPUT(rpc_reply)(const uint8_t* data, size_t size) {
    const std::string_view input = engine::AsText({data, size});
    // The search skips the mode byte, which may itself be a line break. Empty input finds nothing
    // and returns before data[0] is read.
    const size_t lineBreak = input.find('\n', 1);
    if (lineBreak == std::string_view::npos) return 0;
    const uint8_t mode = data[0];
    const std::string_view body = input.substr(lineBreak + 1);

    RPC::Service::Initialize("http://127.0.0.1:1", mode & Encryption);
    const Ref<RPC::Service> service = RPC::Service::Instance();
    service->StartSession("session", Key, 1);
    const auto errors = std::make_shared<int>(0);
    const auto request =
        New<FuzzCommand>(mode & Login)->RequestResponse<LoginResponse>(nullptr, [errors](RPC::ErrorType, int) {
            ++*errors;
        });
    service->OnLateUpdate(0);
    service->Receive({.Date = std::string(input.substr(1, lineBreak - 1)),
                      .Body = mode & ServerEnciphers ? RPC::Cipher::Encrypt(body, Key) : std::string(body)});

    const bool failed = request->IsDone() && !request->IsSuccess();
    // A failed request must report exactly one error, and a successful or pending one none.
    if (*errors != (failed ? 1 : 0)) std::abort();
    if (request->IsSuccess() && request->Response()->user.user_id.empty()) std::abort();
    Director::Destroy<RPC::Service>();
    return 0;
}
