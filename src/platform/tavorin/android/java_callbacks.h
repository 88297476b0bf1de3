/*
 * Lets a Java answer complete a C++ future. `Request` creates a callback, passes it to the plug-in
 * as the last argument and returns the future of its promise. When the plug-in calls the proxy's
 * method, the decoder given at construction runs on that thread and its result completes the
 * promise. The classes below `ResultCallback` add just the interface name, the method name and the
 * decoding.
 */
#pragma once

#include "platform/tavorin/android/java_converter.h"

// The proxies through which the plug-in answers, on threads of its own.
namespace Tavorin {

/// Takes the plug-in's events, and only logs and queues them.
class TavorinAndroidCallback final : public engine::JavaInstance {
public:
    TavorinAndroidCallback();

    // Static, so the handler registered in the constructor needs no pointer to this object.
    static void onQxEvent(const std::string& eventMessage);
};

/// Serves one request. An answer that cannot be decoded completes the future with that error.
template <class T>
class ResultCallback : public engine::JavaInstance {
public:
    using Result = T;
    using Decoder = std::function<T(const engine::JavaArguments&)>;

    // `method` has to be the exact name in the Java interface, since the answer is matched to the
    // handler by it.
    ResultCallback(std::string javaInterface, const std::string& method, Decoder decode)
        : JavaInstance(std::move(javaInterface)) {
        // The handler keeps its own copy of the promise, not `this`, and that copy has to complete
        // the same future that `tcs` hands out. Decoding happens inside `CompleteWith`, so that a
        // failure there reaches the waiting caller.
        DefineVoid(method, [source = tcs, decode = std::move(decode)](const engine::JavaArguments& answer) {
            source.CompleteWith([&] { return decode(answer); });
        });
    }

    /// For an answer that is one object.
    ResultCallback(std::string javaInterface, const std::string& method, T (*convert)(const JavaObject&))
        : ResultCallback(std::move(javaInterface), method, Decoder([convert](const engine::JavaArguments& answer) {
                             // Reads the first argument only. It may be a null object, which the
                             // converters turn into a result with an error status.
                             return convert(answer.at(0).As<JavaObject>());
                         })) {}

    // Public so that `Request` can take the future from it. Members are initialized before the
    // constructor's body, so it exists when the handler copies it.
    const engine::Promise<T> tcs;
};

/// Calls the plug-in with a new callback as the last argument.
template <class Callback, class... Args>
Future<typename Callback::Result> Request(const JavaObject& sdk, const std::string& method, const Args&... arguments) {
    // A new callback for each call keeps answers apart: two requests running at once complete two
    // different promises. `Callback` has to be default-constructible.
    const auto callback = std::make_shared<Callback>();
    sdk.Call(method, arguments..., JavaObject(callback));
    // The plug-in may answer from its own thread before this line runs, so the future has to be
    // obtainable from a promise that is already complete.
    return callback->tcs.GetFuture();
}

/// The base of the callbacks of requests on one slot.
template <class T>
class TavorinAndroidCloudSaveCallback : public ResultCallback<T> {
protected:
    // The handler calls a virtual method through `this`. That works because the plug-in gets the
    // callback only after it is fully constructed; during this constructor the derived override is
    // not yet reachable.
    TavorinAndroidCloudSaveCallback()
        : ResultCallback<T>("com.tavorin.korbel.api.cloudsave.CloudSaveCallback", "onResult",
                            [this](const engine::JavaArguments& answer) {
                                return OnDecodedResult(CloudSaveAnswer::Decode(answer.at(0).As<JavaObject>()));
                            }) {}

    // Picks the result's fields from a decoded answer. It runs inside the promise's completion, on
    // the plug-in's thread.
    virtual T OnDecodedResult(const CloudSaveAnswer& answer) const = 0;
};

// The result carries both sides of a conflict, but not the saved content.
class TavorinAndroidSaveSlotCallback final : public TavorinAndroidCloudSaveCallback<TavorinCloudSave::SaveSlotResult> {
    Result OnDecodedResult(const CloudSaveAnswer& answer) const override;
};

// The only slot request whose result includes a slot's content.
class TavorinAndroidReadSlotCallback final : public TavorinAndroidCloudSaveCallback<TavorinCloudSave::ReadSlotResult> {
    Result OnDecodedResult(const CloudSaveAnswer& answer) const override;
};

// Deleting can meet a conflict too, and reports it as saving does.
class TavorinAndroidDeleteSlotCallback final
    : public TavorinAndroidCloudSaveCallback<TavorinCloudSave::DeleteSlotResult> {
    Result OnDecodedResult(const CloudSaveAnswer& answer) const override;
};

// Answers with status and description.
class TavorinAndroidResolveConflictCallback final
    : public TavorinAndroidCloudSaveCallback<TavorinCloudSave::ResolveConflictResult> {
    Result OnDecodedResult(const CloudSaveAnswer& answer) const override;
};

struct TavorinAndroidGetSlotIdsCallback final : ResultCallback<TavorinCloudSave::GetSlotIdsResult> {
    TavorinAndroidGetSlotIdsCallback();
};

// Serves the three leaderboard requests that return a page of entries.
struct TavorinAndroidLeaderboardEntriesCallback final : ResultCallback<LeaderboardEntriesResult> {
    TavorinAndroidLeaderboardEntriesCallback();
};

struct TavorinAndroidLeaderboardEntryCallback final : ResultCallback<LeaderboardEntryResult> {
    TavorinAndroidLeaderboardEntryCallback();
};

struct TavorinAndroidLeaderboardInfoCallback final : ResultCallback<LeaderboardInfoResult> {
    TavorinAndroidLeaderboardInfoCallback();
};

struct TavorinAndroidSubmitStatCallback final : ResultCallback<Stats::SubmitStatResult> {
    TavorinAndroidSubmitStatCallback();
};

struct TavorinAndroidGetAggregatedStatCallback final : ResultCallback<Stats::AggregatedStatResult> {
    TavorinAndroidGetAggregatedStatCallback();
};

// Gives one overall status and, inside it, a status for each player.
struct TavorinAndroidGetPlayerIdentitiesCallback final : ResultCallback<GetPlayerIdentitiesResult> {
    TavorinAndroidGetPlayerIdentitiesCallback();
};

} // namespace Tavorin
