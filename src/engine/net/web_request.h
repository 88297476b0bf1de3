#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/ref.h"

namespace engine {

/// One transfer from an "http" or "https" URL; any other scheme fails as a `ConnectionError`. Set it up, `Send` it,
/// then watch `IsDone` each frame: it moves on only in `Transfers::Poll`. Server certificates are always validated.
/// Dropping the last reference aborts it.
class WebRequest : public virtual Object {
public:
    enum class Result {
        InProgress,
        Success,
        /// No whole reply arrived: no route, a refused certificate, a time-out, an abort, a scheme that is not served.
        ConnectionError,
        /// The reply has a status of 400 or more.
        ProtocolError,
        /// The body could not be kept: it is too large for memory, or its file cannot be written.
        DataProcessingError,
    };

    static constexpr size_t MaxBodyInMemory = 64 << 20;
    /// A transfer slower than this over the window fails as a `ConnectionError`, so that a host that drips its reply
    /// cannot hold a request for ever.
    static constexpr int LowSpeedBytesPerSecond = 100;
    static constexpr float LowSpeedWindowSeconds = 30;

    /// Follows redirects, but never from "https" to "http" nor to a file.
    static Ref<WebRequest> Get(std::string url);
    /// Asks for the headers alone, and follows redirects as `Get` does.
    static Ref<WebRequest> Head(std::string url);
    /// Follows no redirects.
    static Ref<WebRequest> Post(std::string url, std::string body, std::string_view contentType);

    WebRequest(std::string url, std::optional<std::string> postBody);
    ~WebRequest() override;

    /// False for a text with control characters, which could start another header.
    static bool IsHeaderText(std::string_view text);
    /// Throws ArgumentException unless both are header texts.
    void SetHeader(std::string_view name, std::string_view value);
    /// Real seconds for the whole transfer; 0, the default, is no limit.
    void SetTimeout(float seconds) { m_Timeout = seconds; }
    /// A longer body fails the transfer as a `DataProcessingError` as soon as it is seen to be longer, before any of
    /// it is kept or parsed. A body in memory never passes `MaxBodyInMemory`, whatever this says.
    void SetMaxBodySize(int64_t bytes) { m_MaxBodySize = bytes; }
    /// Overrides the low-speed limit: fewer than that many bytes a second, on average over the window, is a failure.
    void SetLowSpeedLimit(int bytesPerSecond, float windowSeconds);
    /// Streams the body to a file in place of memory. The file appears, whole, only on success.
    void DownloadTo(std::filesystem::path file) { m_File = std::move(file); }

    /// May be called once. Every failure, a malformed URL too, shows in the result.
    void Send();
    /// Ends an unfinished transfer at once, as a `ConnectionError`.
    void Abort();

    const std::string& Url() const { return m_Url; }
    bool IsDone() const { return m_Result != Result::InProgress; }
    bool IsSuccess() const { return m_Result == Result::Success; }
    Result GetResult() const { return m_Result; }
    const char* ResultName() const;
    /// Empty unless the transfer failed.
    const std::string& Error() const { return m_Error; }
    /// The body's file could not be written: the disk is full, or its folder cannot be written to.
    bool FailedToWrite() const { return m_FailedToWrite; }
    /// Why, when it could not.
    WriteRefusal GetWriteRefusal() const;
    /// The HTTP status once it is done, and 0 when there was no reply.
    int ResponseCode() const { return m_ResponseCode; }
    /// The name's case does not matter.
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    /// The bytes of the body, text or not.
    const std::string& Body() const { return m_Body; }

    int64_t DownloadedBytes() const { return m_DownloadedBytes; }
    /// From 0 to 1. It stays 0 until success when the server does not give the size.
    float Progress() const;

private:
    friend class Transfers;
    struct Transfer;

    void Configure();
    bool Receive(std::string_view bytes);
    void ReceiveHeader(std::string_view line);
    void Complete(int curlCode);
    void Finish(Result result, std::string error);
    void FailToWrite(int error);

    std::string m_Url;
    /// `Transfers::AwaitAnswers` gave up on it.
    bool m_Unawaited = false;
    std::optional<std::string> m_PostBody;
    bool m_HeadersOnly = false;
    std::vector<std::string> m_Headers;
    float m_Timeout = 0.0f;
    int64_t m_MaxBodySize = -1;
    int m_LowSpeedBytesPerSecond = LowSpeedBytesPerSecond;
    float m_LowSpeedWindow = LowSpeedWindowSeconds;
    bool m_TooLarge = false;
    bool m_FailedToWrite = false;
    int m_WriteError = 0;
    std::filesystem::path m_File;

    std::unique_ptr<Transfer> m_Transfer;
    Result m_Result = Result::InProgress;
    std::string m_Error;
    int m_ResponseCode = 0;
    std::vector<std::pair<std::string, std::string>> m_ResponseHeaders;
    std::string m_Body;
    int64_t m_DownloadedBytes = 0;
    int64_t m_ExpectedBytes = 0;
};

/// Drives all web requests, on the main thread.
class Transfers {
public:
    /// Does whatever can be done without waiting. The frame loop calls it at the start of each frame.
    static void Poll();
    static bool AnyInFlight();
    /// Blocks until a transfer has something for `Poll` to do, or the time is up. Returns at once when none is in
    /// flight.
    static void WaitForActivity(std::chrono::milliseconds limit);
    /// For a program that nobody watches, between frames: polls until every transfer in flight has its answer, so
    /// that no clock of the game moves while a server works, however busy the machine. One still unanswered after
    /// `ceiling` of real time is named in a warning and no longer waited for, so that a server that really hangs
    /// meets the client's own time-outs. False when that happened in this call.
    static bool AwaitAnswers(std::chrono::milliseconds ceiling);
};

} // namespace engine
