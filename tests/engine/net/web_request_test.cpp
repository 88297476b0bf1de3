/*
 * Sends requests to a scripted server in the same process and checks the outcome, the error text
 * and what is left on disk. Transfers advance as they are polled, so each test loops over the poll
 * until its condition holds. Replies are queued beforehand, with an optional fault that cuts,
 * stalls or slows the body. A failed request must leave neither a body nor a file behind, and one
 * to a refused address or with the network off must end too, not hang.
 */
#include "engine/net/web_request.h"

#include <gmock/gmock.h>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/net/reachability.h"
#include "engine/net/url.h"
#include "support/scripted_server.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Fault = ScriptedServer::Fault;
using Result = WebRequest::Result;

void PollUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        // A fatal assertion returns from this function alone: after a time-out the calling test
        // goes on, with the failure recorded.
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        Transfers::WaitForActivity(100ms);
        Transfers::Poll();
    }
}

// Hands the request back so that a test can send, wait and check in one expression.
Ref<WebRequest> Finish(const Ref<WebRequest>& request) {
    request->Send();
    PollUntil([&] { return request->IsDone(); });
    return request;
}

TEST(WebRequest, PostsHeadersAndBytesAndReadsTheReply) {
    ScriptedServer server;
    // The length is given because a string made from the literal alone would end at the zero byte,
    // as "a".
    const std::string bytes("a\0b", 3);
    // The value has a colon of its own, so the header must be split at the first one.
    server.Enqueue({.Body = bytes, .Headers = {{"Date", "today: noon"}}});
    const auto request = WebRequest::Post(server.Url("/rpc"), bytes, "application/json");
    request->SetHeader("Token", "t");
    // A line break in a value would start a second header. The refused call must also leave the
    // earlier value in place, which the check on the received token confirms.
    EXPECT_THROW(request->SetHeader("Token", "t\r\nAdmin: yes"), ArgumentException);

    EXPECT_TRUE(Finish(request)->IsSuccess());
    EXPECT_EQ(request->Body(), bytes);
    EXPECT_EQ(request->ResponseHeader("date"), "today: noon");
    const auto seen = server.Requests().at(0);
    EXPECT_EQ(seen.Method + seen.Path + seen.Body, "POST/rpc" + bytes);
    EXPECT_EQ(seen.Headers.at("content-type") + seen.Headers.at("token"), "application/jsont");
}

TEST(WebRequest, AFailedDownloadSaysWhyAndLeavesNoFile) {
    ScriptedServer server;
    const TempFolder folder;
    const std::pair<ScriptedServer::Reply, Result> cases[] = {
        {{.Body = "no", .Status = 404}, Result::ProtocolError},
        {{.Status = 503}, Result::ProtocolError},
        {{.Body = "half of it", .Failure = Fault::Cut}, Result::ConnectionError},
        {{.Status = 302, .Headers = {{"Location", "file:///etc/passwd"}}}, Result::ConnectionError},
    };
    // A redirect's target is held to the same schemes as a first address, so the 302 to a file
    // address ends as a connection error.
    for (const auto& [reply, result] : cases) {
        server.Enqueue(reply);
        const auto request = WebRequest::Get(server.Url("/"));
        request->DownloadTo(folder / "file");
        EXPECT_EQ(Finish(request)->GetResult(), result);
        // The status had arrived in all four cases, and it is kept even where the connection
        // failed afterwards.
        EXPECT_EQ(request->ResponseCode(), reply.Status);
        EXPECT_NE(request->Error(), "");
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
    // Only the two web schemes are served: a file that is there is refused as one that is not.
    WriteFileAtomic(folder / "local", std::string_view("a local file"));
    const std::string local = "file://" + (folder / "local").string();
    // The last entry swaps the first four letters for capitals, since a scheme means the same in
    // either case.
    const std::vector<std::string> refused = {"",
                                              "not a url",
                                              "ftp://127.0.0.1/",
                                              "http://127.0.0.1:1/",
                                              "file:///no/such/file",
                                              local,
                                              "FILE" + local.substr(4)};
    for (const std::string& url : refused) {
        const auto request = Finish(WebRequest::Get(url));
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << url;
        EXPECT_EQ(request->Body(), "") << url;
    }
}

TEST(WebRequest, StreamsThroughARedirectToAFileWithProgress) {
    ScriptedServer server;
    const TempFolder folder;
    const std::string body(1000000, 'x');
    server.Enqueue({.Body = "moved", .Status = 302, .Headers = {{"Location", "/new"}}});
    server.Enqueue({.Body = body, .Failure = Fault::Stall});
    const auto request = WebRequest::Get(server.Url("/old"));
    // The folder "a b" has to be made on the way, and the space and the # must be taken as plain
    // parts of a file name.
    request->DownloadTo(folder / "a b/#1");
    request->Send();

    // The stall comes after half the body. The 5 bytes of the redirect's own body must not count,
    // or the total would never be exactly 500000.
    PollUntil([&] { return request->DownloadedBytes() == 500000; });
    EXPECT_EQ(request->Progress(), 0.5f);
    // The target's name appears once the body is whole, so nobody can read half a file.
    EXPECT_FALSE(std::filesystem::exists(folder / "a b/#1"));
    server.Resume();
    PollUntil([&] { return request->IsDone(); });
    EXPECT_EQ(ReadTextFile(folder / "a b/#1"), body);
}

TEST(WebRequest, AStalledTransferEndsByTimeOutAbortReleaseOrLossOfTheNetwork) {
    ScriptedServer server;
    server.SetHandler([](const auto&) { return ScriptedServer::Reply{.Body = "ab", .Failure = Fault::Stall}; });
    const std::function<void(Ref<WebRequest>&)> endings[] = {
        [](auto& request) { request->Abort(); },
        [](auto& request) { request = nullptr; },
        [](auto&) { OverrideReachability(NetworkReachability::NotReachable); },
    };
    for (const auto& end : endings) {
        auto request = WebRequest::Get(server.Url("/"));
        request->Send();
        // Half of "ab" is one byte: with it counted, the transfer is surely under way when it is
        // ended.
        PollUntil([&] { return request->DownloadedBytes() == 1; });
        end(request);
        Transfers::Poll();
        EXPECT_FALSE(Transfers::AnyInFlight());
        // The second ending drops the last reference and leaves no request to ask, so there the
        // empty transfer list is the whole proof.
        EXPECT_TRUE(!request || request->GetResult() == Result::ConnectionError);
    }
    // The last ending left the network marked as unreachable. The request fails at once and the
    // server's count stays at the 3 from the loop.
    EXPECT_FALSE(Finish(WebRequest::Get(server.Url("/")))->IsSuccess());
    EXPECT_EQ(server.Requests().size(), 3u);

    // Undone here, since the override would reach into the request below and into later tests.
    OverrideReachability(std::nullopt);
    const auto limited = WebRequest::Get(server.Url("/"));
    limited->SetTimeout(0.02f);
    EXPECT_THAT(Finish(limited)->Error(), testing::HasSubstr("timed out"));
}

TEST(WebRequest, ABodyOverItsLimitFailsBeforeItIsKept) {
    ScriptedServer server;
    const TempFolder folder;
    for (const bool toFile : {false, true}) {
        // A stalled body sends 500 of its 1000 bytes, which is within the limit, so there the
        // failure must come from the announced length.
        for (const Fault fault : {Fault::None, Fault::Stall}) {
            server.Enqueue({.Body = std::string(1000, 'x'), .Failure = fault});
            const auto request = WebRequest::Get(server.Url("/"));
            request->SetMaxBodySize(999);
            if (toFile) request->DownloadTo(folder / "file");
            EXPECT_EQ(Finish(request)->GetResult(), Result::DataProcessingError);
            EXPECT_THAT(request->Error(), testing::HasSubstr("limit of 999 bytes"));
            EXPECT_EQ(request->Body(), "");
            EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
        }
    }
    // The limit itself is allowed: 999 bytes pass where 1000 failed.
    server.Enqueue({.Body = std::string(999, 'x')});
    const auto request = WebRequest::Get(server.Url("/"));
    request->SetMaxBodySize(999);
    EXPECT_TRUE(Finish(request)->IsSuccess());
}

TEST(WebRequest, ADrippingBodyFailsAtTheLowSpeedLimit) {
    ScriptedServer server;
    server.Enqueue({.Body = std::string(27000, 'x'), .Failure = Fault::Drip});
    const auto request = WebRequest::Get(server.Url("/"));
    request->SetLowSpeedLimit(WebRequest::LowSpeedBytesPerSecond, 1);
    EXPECT_EQ(Finish(request)->GetResult(), Result::ConnectionError);
    EXPECT_THAT(request->Error(), testing::HasSubstr("too slow"));
    // The request gave up before the body was through, so the speed ended it and not the end of
    // the data.
    EXPECT_LT(request->DownloadedBytes(), 27000);
}

TEST(WebRequest, RefusesAnUntrustedCertificateBeforeSendingAnything) {
    const ScriptedServer server(ScriptedServer::Scheme::HttpsSelfSigned);
    const auto request = Finish(WebRequest::Post(server.Url("/"), "secret", "text/plain"));
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_THAT(request->Error(), testing::ContainsRegex("self.signed certificate"));
    // The certificate is checked in the TLS handshake, before any HTTP is sent, so the server
    // never sees the body.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(Url, KnowsWhatIsOnThisMachine) {
    for (const char* url : {"http://127.0.0.1:80/a", "https://localhost", "http://[::1]/", "file:///a"})
        EXPECT_TRUE(IsLocalUrl(url)) << url;
    // The first host merely begins like the local address, and in the second "localhost" is the
    // user name before the @. Both name another machine.
    for (const char* url : {"http://127.0.0.1.example.com/", "http://localhost@example.com/", ""})
        EXPECT_FALSE(IsLocalUrl(url)) << url;
}

} // namespace
} // namespace engine
