/*
 * Tests the request service from queue to reply against a scripted server. A command becomes a
 * request, waits its turn, is sent alone or in a batch, may be repeated, and ends in a typed
 * response or an error. Replies are used up in the order they were queued, so each test queues
 * them to match the sends it expects. Further tests cover enciphering, timeouts, the clock set at
 * login and what logs may show. Witness gathers the announcements and error callbacks that the
 * tests compare.
 */
#include "network/rpc/service.h"

#include "account/server/account_commands.h"
#include "account/server/login_response.h"
#include "core/options/rpc_debug_options.h"
#include "core/time/chrono.h"
#include "engine/base/strings.h"
#include "engine/net/reachability.h"
#include "engine/scene/time.h"
#include "network/rpc/cipher.h"
#include "support/rpc_test.h"

namespace {

using engine::Json;
using RPC::ErrorSubType;
using RPC::ErrorType;
using RPC::Message;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using Fault = ScriptedServer::Fault;
using Flags = RPC::Command::Flags;

constexpr Flags InSession{.RequireSession = true};
constexpr Flags Batched{.CanBatch = true, .RequireSession = true};
// Holds an unknown member and a null user_name, both of which a login must accept. Tests spoil it
// by replacing text, so its exact wording matters to them.
constexpr const char* GoodLogin = R"({"payload":{"session":{"session_id":"new-session-id","encryption_key":
    "the-new-key-0123456789"},"user":{"user_id":"u","password":"new-password","last_payload_ts":7,"items":{"Gold":3},
    "campaigns_progress":{"c":{"chapter_id":"c1","room_index":2}},"unknown":1,"user_name":null},"$type":"Chrono"}})";

// Needs no session, and asks for the server time to be taken from its reply, which the clock test
// relies on.
struct LoginCommand : RPC::Command {
    LoginCommand() : Command("user.login", Flags{}) { AddToPayload("password", "old-password"); }
    bool UpdateServerTime() const override { return true; }
};

/// Notes what the transport announces and what error callbacks are told.
struct Witness : virtual Object {
    Witness() {
        Message::RegisterAction(Message::Type::RPCSent, Bind(this, &Witness::OnSent));
        Message::RegisterAction(Message::Type::RPCComplete, Bind(this, &Witness::OnComplete));
        Message::RegisterAction(Message::Type::RPCError, Bind(this, &Witness::OnFailed));
        Message::RegisterAction(Message::Type::SessionEnded, Bind(this, &Witness::OnSessionEnded));
    }

    void OnSent(const Message::RPCSent&) { SentAt.push_back(Chrono::UtcNowMilliseconds()); }
    void OnComplete(const Message::RPCComplete& complete) {
        CompletedAt.push_back(Chrono::UtcNowMilliseconds());
        Retries = complete.Retries;
        // Gathers what listeners are given, so the test on secrets can search it along with the
        // logs.
        Reported += complete.MasterRequest->GetTrimmedRequestJson();
    }
    void OnFailed(const Message::RPCError& failure) {
        Reported += failure.Request->ToString() + failure.Request->ErrorMessage();
        // A request can fail without a response, for example when nothing came back.
        if (failure.Response) Reported += failure.Response->error + failure.Response->error_stack;
    }
    void OnSessionEnded(const Ref<RPC::RequestBase>&) { ++SessionsEnded; }
    // Not registered above: it hears only from requests that were given it as their error
    // callback, as Ask does.
    void OnError(ErrorType type, int code) { Errors.emplace_back(type, code); }

    std::vector<double> SentAt;
    std::vector<double> CompletedAt;
    std::vector<std::pair<ErrorType, int>> Errors;
    std::string Reported;
    int Retries = -1;
    int SessionsEnded = 0;
};

class RpcService : public RpcTest {
protected:
    Ref<RPC::RequestBase> Ask(std::string name, const Flags& flags = InSession) {
        return New<RPC::Command>(std::move(name), flags)->Request(Bind(m_Seen, &Witness::OnError));
    }

    // Queues the reply before sending and settles after, so the request returned has already
    // ended, well or badly.
    Ref<RPC::RequestResponse<LoginResponse>> LogIn(std::string reply) {
        Answer(std::move(reply));
        auto request = New<LoginCommand>()->RequestResponse<LoginResponse>();
        Settle();
        return request;
    }

    // Milliseconds by which the game clock leads the device clock; negative when it runs behind
    // the device.
    static double ClockOffset() { return (Chrono::UtcNow() - DateTime(engine::Time::UtcNow())).TotalMilliseconds(); }

    Ref<Witness> m_Seen = New<Witness>();
};

TEST_F(RpcService, SendsExactEnvelopesWithNumbersBatchesAndAGap) {
    StartSession();
    Answer();
    Ask("hello", {});
    Settle();

    Service().SetVersion("1.2");
    // The 200 must come back in the next batch. The 0 in the reply after it must not replace it,
    // as the last batch still sends 200.
    Answer(R"({"payload":{"ok":null},"last_payload_ts":200})");
    Answer(R"( {"payload":"text","last_payload_ts":0} )");
    Answer();
    // Request "c" cannot batch and order must hold, so the four become three sends: a with b, then
    // c, then d in a batch of its own. That is why three replies are enough.
    const std::vector requests{Ask("a", Batched), Ask("b", Batched), Ask("c"), Ask("d", Batched)};
    Settle();

    EXPECT_THAT(
        Bodies(),
        ElementsAre(R"({"cmd":"hello","version":null,"msg_no":0,"payload":{}})",
                    R"({"cmd":"batch.process","version":"1.2","msg_no":1,"payload":{"last_payload_ts":100,"cmds":[)"
                    R"({"cmd":"a","version":"invalid","msg_no":0,"payload":{}},)"
                    R"({"cmd":"b","version":"invalid","msg_no":0,"payload":{}}]}})",
                    R"({"cmd":"c","version":"1.2","msg_no":2,"payload":{}})",
                    R"({"cmd":"batch.process","version":"1.2","msg_no":3,"payload":{"last_payload_ts":200,"cmds":[)"
                    R"({"cmd":"d","version":"invalid","msg_no":0,"payload":{}}]}})"));
    // Each request in a batch gets the batch's payload, and a payload that is a string comes back
    // without its quotes.
    EXPECT_EQ(requests[1]->ResponseJson() + requests[2]->ResponseJson(), R"({"ok":null}text)");

    const auto seen = m_Server.Requests();
    EXPECT_EQ(seen[0].Path + seen[0].Headers.at("content-type"), "/rpcapplication/json");
    EXPECT_FALSE(seen[0].Headers.contains("sessionid"));
    EXPECT_EQ(seen[1].Headers.at("sessionid"), SessionID);
    // Measured from the end of one request to the sending of the next, so 499 to 521 milliseconds
    // pass.
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(m_Seen->SentAt[i] - m_Seen->CompletedAt[i - 1], 510, 11);
}

TEST_F(RpcService, EnciphersWithThePreSessionKeyOrTheSessionKey) {
    RPC::Service::Initialize(m_Server.Url(), true);
    StartSession();
    Answer(RPC::Cipher::Encrypt(R"({"payload":1})", PreSessionKey));
    // The trailing newline is not part of the cipher text and must be tolerated.
    Answer(RPC::Cipher::Encrypt(R"({"payload":2})", SessionKey) + "\n");
    // A plain reply must be refused while enciphering is on, even though it is readable JSON.
    Answer(R"({"payload":3})");
    const std::vector requests{Ask("a", {}), Ask("b"), Ask("c")};
    Settle();

    // From `openssl enc -aes-128-cbc -base64 -A`, under the first 16 bytes of the session key.
    EXPECT_EQ(Bodies().at(1),
              "DaWdi3wIQ079KJjHvgoxkCnTsejdLSdeBq1LWvB/ks1FaefwOn+9EbCvN7ZYE++S87ZGZiqB8b2zbSrh26LRVg==");
    EXPECT_THAT(RPC::Cipher::Decrypt(Bodies().at(0), PreSessionKey), HasSubstr(R"("cmd":"a")"));
    EXPECT_EQ(requests[0]->ResponseJson() + requests[1]->ResponseJson(), "12");
    EXPECT_EQ(requests[2]->GetErrorSubType(), ErrorSubType::Payload_Encryption);

    // Five bytes are fewer than the 16 the cipher takes from a key, so the request fails with an
    // encryption error.
    Service().StartSession(SessionID, "short", 1);
    const auto unsendable = Ask("d");
    Settle();
    EXPECT_EQ(unsendable->GetErrorSubType(), ErrorSubType::Payload_Encryption);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

TEST_F(RpcService, AFailureOtherThanTheNetworkEndsTheSessionAndItsQueue) {
    // Each case pairs a reply with its error and the code the callback must get, 0 if the reply
    // yields none. Null, empty and blank payloads count as missing, while broken JSON or a root
    // that is not an object counts as unreadable. The code 1e40 fits no int, and the 100000 open
    // brackets must give an error rather than exhaust the stack.
    const struct {
        ScriptedServer::Reply Reply;
        ErrorSubType Error;
        int Code = 0;
    } cases[] = {
        {{R"({"error":"conflict","error_code":100,"payload":{}})"}, ErrorSubType::Server_Response, 100},
        {{R"({"error":"number","error_code":3,"retry":true})"}, ErrorSubType::Server_Response, 3},
        {{.Status = 503}, ErrorSubType::Server_Crash},
        {{" \n"}, ErrorSubType::Payload_Missing},
        {{R"({"payload":null})"}, ErrorSubType::Payload_Missing},
        {{R"({"payload":""})"}, ErrorSubType::Payload_Missing},
        {{R"({"payload":{)"}, ErrorSubType::Payload_Deserialize},
        {{"<html>"}, ErrorSubType::Payload_Deserialize},
        {{"[]"}, ErrorSubType::Payload_Deserialize},
        {{"null"}, ErrorSubType::Payload_Deserialize},
        {{R"({"payload":{},"error_code":1e40})"}, ErrorSubType::Payload_Deserialize},
        {{std::string(100000, '[')}, ErrorSubType::Payload_Deserialize},
    };
    for (const auto& [reply, error, code] : cases) {
        // Cut to 60 characters because one body is 100000 long.
        SCOPED_TRACE(reply.Body.substr(0, 60));
        StartSession();
        m_Server.Enqueue(reply);
        // The second reply is for "free". It needs no session, so it is still sent after the
        // failure, while "queued" is dropped unsent.
        Answer();
        const std::vector requests{Ask("a", Batched), Ask("b", Batched), Ask("queued"), Ask("free", {})};
        Settle();

        const std::pair failure(RPC::Util::GetMasterType(error), code);
        EXPECT_EQ(requests[0]->GetErrorSubType(), error);
        // Both members of the batch hear the failure and "queued" hears NoSession. The exchange
        // empties the list for the next case.
        EXPECT_THAT(std::exchange(m_Seen->Errors, {}),
                    ElementsAre(failure, failure, std::pair(ErrorType::NoSession, 0)));
        EXPECT_EQ(std::exchange(m_Seen->SessionsEnded, 0), 1);
        EXPECT_TRUE(requests[3]->IsSuccess());
        EXPECT_EQ(Ask("late")->Error(), ErrorType::NoSession);
        // The "late" request has just added an error of its own, which would spoil the next case.
        m_Seen->Errors.clear();
    }
    TakeErrors();
}

TEST_F(RpcService, RepeatsFailedTransfersTwiceAndKeepsTheSessionAndTheNumber) {
    StartSession();
    m_Server.Enqueue({.Status = 404});
    m_Server.Enqueue({.Body = "cut short", .Failure = Fault::Cut});
    m_Server.Enqueue({.Status = 499});
    Answer();
    const auto lost = Ask("a");
    // Has the same name as the lost request, so their bodies can be compared whole.
    const auto next = Ask("a");
    Settle();

    EXPECT_EQ(lost->GetErrorSubType(), ErrorSubType::Network_Timeout);
    EXPECT_TRUE(next->IsSuccess());
    // Four equal bodies mean that the repeats and the next request all carry one message number: a
    // failed transfer does not use it up.
    EXPECT_EQ(Bodies(), std::vector(4, Bodies().at(0)));
    // Each repeat must start in a later whole second than the send before it; a difference within
    // the same second is not enough.
    for (size_t i : {1, 2}) EXPECT_GT(std::floor(m_Seen->SentAt[i] / 1000), std::floor(m_Seen->SentAt[i - 1] / 1000));
}

TEST_F(RpcService, RetriesThatTheServerAsksForUseNoRepeat) {
    StartSession();
    // Four are more than the two repeats allowed for failed transfers, so the request would fail
    // if these counted. Only the 404 does, hence one retry in six sends.
    for (int i = 0; i < 4; ++i) Answer(R"({"retry":true,"payload":{}})");
    m_Server.Enqueue({.Status = 404});
    Answer();
    const auto request = Ask("a");
    Settle();
    EXPECT_TRUE(request->IsSuccess());
    EXPECT_EQ(m_Seen->Retries, 1);
    EXPECT_EQ(Bodies(), std::vector(6, Bodies().at(0)));
}

TEST_F(RpcService, TimesOutByTheDefaultTheOverrideOrTheDebugOption) {
    m_Server.SetHandler([](const auto&) { return ScriptedServer::Reply{.Failure = Fault::Stall}; });
    const auto secondsToFail = [&](const Flags& flags) {
        const auto request = Ask("slow", flags);
        int seconds = 0;
        // Ten frames of 0.1 make one second, and the limit of 100 stops the loop if the request
        // never ends.
        for (; !request->IsDone() && seconds < 100; ++seconds) Step(10, 0.1f);
        EXPECT_EQ(request->GetErrorSubType(), ErrorSubType::Network_Timeout);
        return seconds;
    };
    EXPECT_NEAR(secondsToFail({}), 33, 1);
    // Three sends of 2 seconds make 6, which leaves about 3 for the waits between them. With the
    // same waits, the default 33 comes to 10 seconds a send.
    EXPECT_NEAR(secondsToFail({.OverrideTimeout = 2}), 9, 1);
    RPC::DebugOptions::RetryFirstAttempt.Set();
    // Two seconds less than before, which is the length of one timeout.
    EXPECT_NEAR(secondsToFail({.OverrideTimeout = 2}), 7, 1);
}

TEST_F(RpcService, FailsAtOnceWithoutTheInternet) {
    StartSession();
    engine::OverrideReachability(engine::NetworkReachability::NotReachable);
    const auto request = Ask("a");
    Step(2);
    EXPECT_EQ(request->GetErrorSubType(), ErrorSubType::Network_LostConnection);
    // Losing the connection is a network error, so unlike a server error it leaves the session
    // active.
    EXPECT_TRUE(Service().IsSessionActive());
}

TEST_F(RpcService, AnEndedSessionDropsItsPendingRepeat) {
    StartSession();
    const auto request = Ask("a");
    // Waits for the moment when the first send has ended and only the repeat is outstanding.
    ASSERT_TRUE(StepUntil([&] { return !m_Seen->SentAt.empty() && !Service().IsBusy(); }));
    Service().EndSession();
    StepFor(3);
    EXPECT_EQ(request->Error(), ErrorType::NoSession);
    // Still one send after three more seconds, so the repeat was cancelled and not merely delayed.
    EXPECT_THAT(m_Seen->SentAt, SizeIs(1));
}

TEST_F(RpcService, ARefusingOrThrowingCallbackFailsOnlyItsOwnRequest) {
    using Reply = Ref<GetPropertiesResponse>;
    StartSession();
    // One reply serves all three requests, since they can share a batch.
    Answer(R"({"payload":{"properties":{"speed":1.5}}})");
    const auto ask = [&](Delegate<bool(const Reply&)> onReply, RPC::ErrorCallback onError) {
        return New<RPC::Command>("a", Batched)->RequestResponse<GetPropertiesResponse>(onReply, onError);
    };
    const auto throwing = ask([](const Reply&) -> bool { throw engine::Exception("first"); },
                              [](ErrorType, int) { throw engine::Exception("second"); });
    const auto refusing = ask([](const Reply&) { return false; }, Bind(m_Seen, &Witness::OnError));
    const auto content =
        ask([](const Reply& reply) { return reply->properties->at("speed") == 1.5f; }, Bind(m_Seen, &Witness::OnError));
    Settle();

    EXPECT_EQ(throwing->Error(), ErrorType::Client);
    EXPECT_TRUE(content->IsSuccess());
    // The single entry belongs to the refusing request; the third passes the same callback and
    // must not call it.
    EXPECT_THAT(m_Seen->Errors, ElementsAre(std::pair(ErrorType::Client, 0)));
    // A request that has ended cannot be completed again.
    EXPECT_FALSE(refusing->TryComplete("{}"));
    EXPECT_FALSE(Service().IsSessionActive());
    // The order shows that all reply callbacks run before the error callbacks: "second" comes
    // after the refusal of the next request.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("first"), HasSubstr("could not handle"), HasSubstr("second")));
}

TEST_F(RpcService, ALoginNeverLeavesTheClockAheadOfTheServer) {
    const auto logInWithDeviceAhead = [&](int seconds) {
        engine::Time::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(StartTime + seconds)));
        EXPECT_TRUE(LogIn(GoodLogin)->IsSuccess());
    };
    // With the device 3600 or 5 seconds ahead, the clock is set back to the server's time. Only
    // the hour's difference logs an error; the repeated 5 shows that a second login does not shift
    // the clock further.
    for (const int seconds : {3600, 5, 5}) {
        logInWithDeviceAhead(seconds);
        EXPECT_NEAR(Chrono::UtcNowMilliseconds(), StartTime * 1000.0, 1);
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("minutes off of server time")));
    logInWithDeviceAhead(-120);
    // A device two minutes behind does not push the clock forward to server time; it ends one
    // second behind the device.
    EXPECT_EQ(ClockOffset(), -1000);

    const double before = ClockOffset();
    // A date that cannot be read must not fail the login; it logs an error and keeps the former
    // offset.
    m_Server.Enqueue({.Body = GoodLogin, .Headers = {{"Date", "soon"}}});
    const auto undated = New<LoginCommand>()->Request();
    Settle();
    EXPECT_TRUE(undated->IsSuccess());
    EXPECT_EQ(ClockOffset(), before);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("ServerDateString not valid")));
}

TEST_F(RpcService, AnUnusableLoginReplyFailsBeforeAnyoneSeesIt) {
    RPC::Service::Initialize(m_Server.Url(), true);
    const auto good = LogIn(RPC::Cipher::Encrypt(GoodLogin, PreSessionKey))->Response();
    // The 3 Gold and room index 2 add up to 5, so both nested maps were read.
    EXPECT_EQ(good->user.items.at("Gold") + good->user.campaigns_progress.at("c").room_index, 5);

    // Each pair spoils one thing: a renamed key leaves its value missing, the line break would
    // split the session header, and cutting the key's tail leaves 11 bytes, too few for the
    // cipher.
    for (const auto& [from, to] : {std::pair{"user_id", "x"},
                                   {"session_id", "x"},
                                   {"new-session-id", "a\\r\\nB: c"},
                                   {"-0123456789", ""},
                                   {"last_payload_ts", "x"},
                                   {"\"user\"", "\"x\""}}) {
        const auto login = LogIn(RPC::Cipher::Encrypt(engine::Replace(GoodLogin, from, to), PreSessionKey));
        EXPECT_EQ(login->Error(), ErrorType::Client) << from;
        // The response must stay null, so no caller can use a login that was only partly read.
        EXPECT_FALSE(login->Response());
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("unusable")));
    }
}

TEST_F(RpcService, NoLogOrReportHoldsASecret) {
    const std::string good = GoodLogin;
    // Each reply has secrets of its own, so that none is masked merely because an earlier one showed it.
    const auto withSecrets = [&](const char* tag) { return engine::Replace(good, "new-", Concat("new-", tag)); };
    LogIn(R"({"error":"old-password is wrong","error_stack":"login {'password': 'new-traced'}"})");
    LogIn(good);
    // The first 150 characters end inside the password's value, so masking cannot count on a
    // closing quote or on JSON that parses.
    LogIn(withSecrets("cut").substr(0, 150));
    // Still valid JSON, but with an array where a number belongs, so it fails only when read into
    // its type.
    LogIn(engine::Replace(withSecrets("typed"), R"("Gold":3)", R"("Gold":[])"));
    // The payload is here a string holding JSON, so the quotes around its keys and values are
    // escaped.
    LogIn(Json::Object({{"payload", Json::Parse(withSecrets("quoted")).At("payload").Dump()}}).Dump());
    StartSession();
    Answer(Concat(R"({"error":"unknown )", SessionID, " ", SessionKey, "\"}"));
    Ask("a");
    Settle();
    RPC::Service::Initialize(m_Server.Url(), true);
    // Sent unenciphered while enciphering is on, so the reply cannot be deciphered and may be
    // reported as it came.
    LogIn(withSecrets("clear"));

    const std::string all = engine::Join("\n", TakeInfos()) + engine::Join("\n", TakeWarnings()) +
                            engine::Join("\n", TakeErrors()) + m_Seen->Reported;
    // Ensures the reply is in fact logged, with its harmless parts readable; without this the
    // search below could pass on empty logs.
    EXPECT_THAT(all, HasSubstr(R"("user_id": "u")"));
    for (const char* secret : {"old-password", "new-", SessionID, SessionKey, PreSessionKey})
        EXPECT_FALSE(engine::Contains(all, secret)) << secret;
    // Masking must affect only what is reported: the password still has to reach the server.
    EXPECT_THAT(Bodies().at(0), HasSubstr("old-password"));
}

} // namespace
