/*
 * Runs HTTP transfers on one shared libcurl multi handle. `Send` creates the `Transfer`, sets its
 * options and lists the request; `Poll` then drives libcurl, whose callbacks hand headers and body
 * to the request, and passes each finished transfer to `Complete`, which picks the result. Every
 * ending goes through `Finish`, which destroys the `Transfer` and unlists the request. Until then
 * libcurl holds raw pointers to the request and its post body, so neither may move or change.
 */
#include "engine/net/web_request.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/net/reachability.h"
#include "engine/net/url.h"
#include "engine/scene/frame_loop.h"

QUOR_FRAME_HOOK(Poll, engine::Transfers::Poll);

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr long MaxRedirects = 10;
/// What one read of a transfer may take in: the library's largest (10 MB) is allocated for each transfer, and lifts
/// the allocator's threshold for handing large blocks back to the system to that size.
constexpr long ReceiveBufferBytes = 256 * 1024;
constexpr const char* NoNetwork = "The network is not reachable";

CURLM* Multi() {
    static CURLM* const multi = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_multi_init();
    }();
    return multi;
}

/// A request is listed from `Send` until it finishes or is destroyed.
std::vector<WebRequest*>& InFlight() {
    static std::vector<WebRequest*> requests;
    return requests;
}

bool IsCutOff(const WebRequest&) {
    return IsNetworkSwitchedOff();
}

std::string_view TrimHeader(std::string_view text) {
    // For a blank text the search gives npos, which `min` cuts to the text's length. Below, npos +
    // 1 wraps to 0, so an empty text stays empty.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    return text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
}

} // namespace

/// What a request holds only while it is in flight.
struct WebRequest::Transfer {
    // The handle leaves the multi handle before it is freed, and the header list goes after the
    // handle that points to it. After a successful `KeepDraft` the draft's name is gone and the
    // removal finds nothing.
    ~Transfer() {
        curl_multi_remove_handle(Owner, Handle);
        curl_easy_cleanup(Handle);
        curl_slist_free_all(Headers);
        std::error_code ignored;
        if (!DraftPath.empty()) fs::remove(DraftPath, ignored);
    }

    // The draft lies beside its target, so the rename in `KeepDraft` stays within one folder.
    // Process id and serial keep two downloads of the same file apart: the first one of a.zip in
    // process 42 writes a.zip.42-0.part.
    bool OpenDraft(const fs::path& file) {
        static unsigned serial = 0;
        std::error_code shownByOpen;
        fs::create_directories(file.parent_path(), shownByOpen);
        DraftPath = fmt::format("{}.{}-{}.part", file.string(), getpid(), serial++);
        Draft.open(DraftPath, std::ios::binary);
        return Draft.is_open();
    }

    bool KeepDraft(const fs::path& file) {
        // Closing flushes the last bytes and marks the stream as failed if they cannot be written,
        // so the test must come after it.
        Draft.close();
        return Draft && rename(DraftPath.c_str(), file.c_str()) == 0;
    }

    // Must stay above `Handle`: members are initialised in this order, and `Multi` does libcurl's
    // global set-up before the first easy handle is made.
    CURLM* Owner = Multi();
    CURL* Handle = curl_easy_init();
    curl_slist* Headers = nullptr;
    char ErrorText[CURL_ERROR_SIZE] = {};
    fs::path DraftPath;
    std::ofstream Draft;
};

Ref<WebRequest> WebRequest::Get(std::string url) {
    return New<WebRequest>(std::move(url), std::nullopt);
}

Ref<WebRequest> WebRequest::Head(std::string url) {
    auto request = New<WebRequest>(std::move(url), std::nullopt);
    request->m_HeadersOnly = true;
    return request;
}

Ref<WebRequest> WebRequest::Post(std::string url, std::string body, std::string_view contentType) {
    auto request = New<WebRequest>(std::move(url), std::move(body));
    request->SetHeader("Content-Type", contentType);
    // Otherwise a large body waits for the server's go-ahead first.
    request->m_Headers.emplace_back("Expect:");
    return request;
}

WebRequest::WebRequest(std::string url, std::optional<std::string> postBody)
    : m_Url(std::move(url)), m_PostBody(std::move(postBody)) {}

WebRequest::~WebRequest() {
    Abort();
}

bool WebRequest::IsHeaderText(std::string_view text) {
    // A tab is refused too. Bytes from 0x80 up pass, because they are compared as unsigned.
    return std::ranges::none_of(text, [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

void WebRequest::SetHeader(std::string_view name, std::string_view value) {
    // libcurl sends an empty header only for the form "Name;". It takes "Name:" as an order to
    // leave that header out.
    std::string line = value.empty() ? fmt::format("{};", name) : fmt::format("{}: {}", name, value);
    if (!IsHeaderText(line)) throw ArgumentException("A header cannot hold control characters");
    m_Headers.push_back(std::move(line));
}

void WebRequest::Send() {
    // `m_Transfer` covers a request in flight, `IsDone` one that has ended or was aborted before
    // it was sent.
    if (m_Transfer || IsDone()) throw InvalidOperationException("A web request can be sent only once");
    m_Transfer = std::make_unique<Transfer>();
    if (!m_File.empty() && !m_Transfer->OpenDraft(m_File)) return FailToWrite(errno);
    Configure();
    if (curl_multi_add_handle(Multi(), m_Transfer->Handle) != CURLM_OK)
        return Finish(Result::ConnectionError, "Cannot start the transfer");
    InFlight().push_back(this);
}

void WebRequest::Configure() {
    // The option call is variadic and converts nothing, so each value must already have the type
    // that libcurl reads: long for plain numbers, curl_off_t for the LARGE options.
    const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(m_Transfer->Handle, option, value); };
    set(CURLOPT_URL, m_Url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, m_Transfer->ErrorText);
    set(CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    // libcurl takes 0 as no limit, so a tiny timeout is raised to 1 ms: 0.0002 s would otherwise
    // round to 0.
    if (m_Timeout > 0.0f) set(CURLOPT_TIMEOUT_MS, std::lround(std::clamp(m_Timeout * 1000.0, 1.0, 1e9)));
    // An empty proxy overrides one from the environment, which could not reach this machine's own
    // loopback address.
    if (IsLocalUrl(m_Url)) set(CURLOPT_PROXY, "");
    set(CURLOPT_LOW_SPEED_LIMIT, long{m_LowSpeedBytesPerSecond});
    set(CURLOPT_LOW_SPEED_TIME, std::lround(std::clamp(m_LowSpeedWindow, 1.0f, 1e6f)));
    // This refuses a length announced by the server. libcurl takes 0 as no limit, so with a limit
    // of 0 it is `Receive` that refuses the first byte.
    if (m_MaxBodySize >= 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_MaxBodySize));

    // libcurl does not copy the body. The size is given apart from it, so the body may hold zero
    // bytes.
    if (m_PostBody) {
        set(CURLOPT_POSTFIELDS, m_PostBody->data());
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_PostBody->size()));
    } else {
        if (m_HeadersOnly) set(CURLOPT_NOBODY, 1L);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, MaxRedirects);
        set(CURLOPT_REDIR_PROTOCOLS_STR, strncasecmp(m_Url.c_str(), "https:", 6) == 0 ? "https" : "http,https");
    }
    for (const std::string& line : m_Headers)
        m_Transfer->Headers = curl_slist_append(m_Transfer->Headers, line.c_str());
    set(CURLOPT_HTTPHEADER, m_Transfer->Headers);

    set(CURLOPT_PRIVATE, this);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_HEADERDATA, this);
    // Returning 0 for a block of bytes makes libcurl stop with CURLE_WRITE_ERROR, and `Complete`
    // then looks up the cause that `Receive` noted.
    const curl_write_callback onBody = [](char* data, size_t, size_t size, void* self) {
        return static_cast<WebRequest*>(self)->Receive({data, size}) ? size : 0;
    };
    const curl_write_callback onHeader = [](char* data, size_t, size_t size, void* self) {
        static_cast<WebRequest*>(self)->ReceiveHeader({data, size});
        return size;
    };
    set(CURLOPT_WRITEFUNCTION, onBody);
    set(CURLOPT_HEADERFUNCTION, onHeader);
}

bool WebRequest::Receive(std::string_view bytes) {
    curl_off_t expected = 0;
    curl_easy_getinfo(m_Transfer->Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // It is -1 when the server gave no length, which `Progress` shows as 0.
    m_ExpectedBytes = expected;
    m_DownloadedBytes += std::ssize(bytes);
    // A length that the headers left out, or understated, is caught here.
    if ((m_MaxBodySize >= 0 && m_DownloadedBytes > m_MaxBodySize) ||
        (m_File.empty() && m_Body.size() + bytes.size() > MaxBodyInMemory)) {
        m_TooLarge = true;
        return false;
    }
    if (!m_File.empty()) {
        if (m_Transfer->Draft.write(bytes.data(), std::ssize(bytes)).good()) return true;
        // Saved at once, since libcurl's own calls may change errno before `Complete` runs.
        m_WriteError = errno;
        return false;
    }
    m_Body += bytes;
    return true;
}

void WebRequest::ReceiveHeader(std::string_view line) {
    // Each redirect starts a new set of headers.
    if (line.starts_with("HTTP/")) return m_ResponseHeaders.clear();
    // Only the first colon splits, so "ETag: a:b" gives "ETag" and "a:b". The blank line that ends
    // the headers has no colon and is skipped.
    if (const size_t colon = line.find(':'); colon != std::string_view::npos)
        m_ResponseHeaders.emplace_back(line.substr(0, colon), TrimHeader(line.substr(colon + 1)));
}

void WebRequest::Complete(int curlCode) {
    long status = 0;
    curl_easy_getinfo(m_Transfer->Handle, CURLINFO_RESPONSE_CODE, &status);
    m_ResponseCode = static_cast<int>(status);

    // The order of the tests matters. A body that is too large also ends in a write error, so it
    // is tested first. The status comes before `KeepDraft`, so the page of a 404 never replaces
    // the target file.
    if (m_TooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        // In memory the smaller of the two limits is named: with a maximum of 100000000 the
        // message says 67108864. For a file, the request's own limit is.
        const bool ownLimit = m_MaxBodySize >= 0 && (!m_File.empty() || m_MaxBodySize <= int64_t{MaxBodyInMemory});
        const int64_t limit = ownLimit ? m_MaxBodySize : int64_t{MaxBodyInMemory};
        Finish(Result::DataProcessingError, fmt::format("The body is larger than the limit of {} bytes", limit));
    } else if (curlCode == CURLE_WRITE_ERROR && !m_File.empty()) {
        FailToWrite(m_WriteError);
    } else if (curlCode == CURLE_WRITE_ERROR) {
        Finish(Result::DataProcessingError, "The body cannot be kept");
    } else if (curlCode != CURLE_OK) {
        // The buffer belongs to the `Transfer` that `Finish` destroys; the text survives because
        // it is copied into the string parameter at the call.
        const char* detail = m_Transfer->ErrorText;
        Finish(Result::ConnectionError, *detail ? detail : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    } else if (m_ResponseCode >= 400) {
        Finish(Result::ProtocolError, fmt::format("HTTP status {}", m_ResponseCode));
    } else if (!m_File.empty() && !m_Transfer->KeepDraft(m_File)) {
        FailToWrite(errno);
    } else {
        Finish(Result::Success, {});
    }
}

// Must not be called from a libcurl callback, because it frees the handle that is running.
// `Receive` therefore just notes a failure and returns false.
void WebRequest::Finish(Result result, std::string error) {
    m_Result = result;
    m_Error = std::move(error);
    m_Transfer.reset();
    std::erase(InFlight(), this);
}

void WebRequest::FailToWrite(int error) {
    m_FailedToWrite = true;
    m_WriteError = error;
    Finish(Result::DataProcessingError,
           fmt::format("Cannot write '{}': {}", m_File.string(), std::generic_category().message(error)));
}

WriteRefusal WebRequest::GetWriteRefusal() const {
    if (!m_FailedToWrite) return WriteRefusal::None;
    // A stream that failed without saying why refused the write all the same.
    return m_WriteError != 0 ? WriteRefusalOf({m_WriteError, std::generic_category()}) : WriteRefusal::NotAllowed;
}

void WebRequest::SetLowSpeedLimit(int bytesPerSecond, float windowSeconds) {
    // A negative rate becomes 0, and no speed is below that, so the check is off.
    m_LowSpeedBytesPerSecond = std::max(bytesPerSecond, 0);
    m_LowSpeedWindow = windowSeconds;
}

// Works at any stage: without a `Transfer` there is nothing to release, and a finished request
// keeps its result.
void WebRequest::Abort() {
    if (!IsDone()) Finish(Result::ConnectionError, "Request aborted");
}

const char* WebRequest::ResultName() const {
    // Indexed by the value of `Result`, so the names must keep the enum's order.
    constexpr const char* names[] = {"InProgress", "Success", "ConnectionError", "ProtocolError",
                                     "DataProcessingError"};
    return names[static_cast<size_t>(m_Result)];
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : m_ResponseHeaders)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    return std::nullopt;
}

float WebRequest::Progress() const {
    if (IsSuccess()) return 1.0f;
    if (m_ExpectedBytes <= 0) return 0.0f;
    // The cap holds when more bytes arrive than were announced. 50 of 200 bytes give 0.25.
    return std::min(static_cast<float>(m_DownloadedBytes) / static_cast<float>(m_ExpectedBytes), 1.0f);
}

void Transfers::Poll() {
    if (!AnyInFlight()) return;
    // Walks a copy, because `Finish` erases from the list.
    for (WebRequest* request : std::vector(InFlight()))
        if (IsCutOff(*request)) request->Finish(WebRequest::Result::ConnectionError, NoNetwork);

    // One round reads only so much of each transfer, which would tie the speed of a download to the frame rate.
    constexpr int MaxRounds = 8;
    int remaining = 0;
    int ready = 1;
    // `ready` starts at 1 to let the first round run. After each round the wait, with a time of 0,
    // counts the sockets that still have something, and the loop ends when there are none.
    for (int round = 0; round < MaxRounds && ready > 0; ++round) {
        curl_multi_perform(Multi(), &remaining);
        curl_multi_wait(Multi(), nullptr, 0, 0, &ready);
    }
    while (const CURLMsg* message = curl_multi_info_read(Multi(), &remaining)) {
        void* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // `Complete` removes the handle, which invalidates `message`, so the result is read before
        // the call and the message is not touched after it.
        static_cast<WebRequest*>(request)->Complete(message->data.result);
    }
}

bool Transfers::AnyInFlight() {
    return !InFlight().empty();
}

void Transfers::WaitForActivity(std::chrono::milliseconds limit) {
    // The test comes first because curl_multi_poll would sleep through the whole limit with no
    // transfer to watch.
    if (AnyInFlight()) curl_multi_poll(Multi(), nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

bool Transfers::AwaitAnswers(std::chrono::milliseconds ceiling) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + ceiling;
    const auto awaited = [] {
        return std::ranges::any_of(InFlight(), [](const WebRequest* request) { return !request->m_Unawaited; });
    };
    // Requests already given up are still polled but do not hold the loop. With a ceiling of 250
    // ms and no activity, the waits are about 100, 100 and 50 ms.
    for (Poll(); awaited(); Poll()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() > 0) {
            WaitForActivity(std::min(left, std::chrono::milliseconds(100)));
            continue;
        }
        for (WebRequest* request : InFlight()) {
            if (request->m_Unawaited) continue;
            // The mark stays for the life of the request, so it uses up the ceiling once and later
            // calls pass it by.
            request->m_Unawaited = true;
            Log::Warning(fmt::format("[Transfers] No answer from {} after {} s; it is no longer waited for",
                                     request->Url(), std::chrono::duration<double>(ceiling).count()));
        }
        return false;
    }
    return true;
}

} // namespace engine
