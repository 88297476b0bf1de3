#include <map>
#include <memory>
#include <mutex>

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/guid.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/worker_queue.h"
#include "engine/device/stand_ins/plugins.h"
#include "engine/net/web_request.h"
#include "engine/scene/frame_loop.h"
#include "engine/storage/crypto.h"
#include "engine/storage/profile.h"
#include "engine/storage/protected_storage.h"
#include "engine/storage/settings.h"
#include "engine/storage/storage_problems.h"

namespace engine {

namespace {

constexpr int32_t Unavailable = 1012;
constexpr char Version[] = "desktop";
constexpr size_t SecretBytes = 16;
constexpr float SignInSeconds = 10;
/// The code of the streaming service's sign-ins at the game server.
constexpr std::string_view ServicePlatform = "QX";

/// A text kept in a file of the open profile, beside the preferences rather than in them: the game may clear those,
/// and the player stays who they are. `make` gives the first one; a file that `isSound` refuses is set aside. When the
/// profile cannot keep it, the session keeps one of its own until the end.
std::string KeptProfileText(const char* fileName, const std::function<std::string()>& make,
                            const std::function<bool(std::string_view)>& isSound) {
    static constinit std::mutex unstoredMutex;
    static std::map<std::string, std::string> unstored;
    const auto file = Profile::Folder() / fileName;
    try {
        const auto isText = [&isSound](std::string_view text) { return !Trim(text).empty() && isSound(Trim(text)); };
        if (std::string text; StorageProblems::TryReadSoundFile(file, isText, text)) return std::string(Trim(text));
        const std::scoped_lock lock(unstoredMutex);
        if (const auto kept = unstored.find(fileName); kept != unstored.end()) return kept->second;
        std::string text = make();
        WriteFileAtomic(file, text, FileAccess::OwnerOnly);
        return text;
    } catch (const IOException& error) {
        const std::scoped_lock lock(unstoredMutex);
        std::string& text = unstored[fileName];
        if (text.empty()) {
            Log::Error(Concat("The service profile cannot be kept: ", error.what()));
            StorageProblems::Report(StorageProblems::Kind::CannotWrite, file, error.what());
            text = make();
        }
        return text;
    }
}

std::string LocalProfileId() {
    if (Settings::Find("serviceProfileId")) return Settings::GetString("serviceProfileId");
    return KeptProfileText(
        "service-profile.id", [] { return Guid::NewGuid().ToString(); }, [](std::string_view) { return true; });
}

/// What the profile signs in with at the identity service; its first sign-in there sets it. It is kept enciphered
/// under the device key, as the game's credentials are, and one that cannot be read back is set aside for a new one.
std::string LocalProfileSecret() {
    if (Settings::Find("serviceProfileSecret")) return Settings::GetString("serviceProfileSecret");
    try {
        const std::string kept = KeptProfileText(
            "service-profile.secret", [] { return ProtectedStorage::Protect(ToHex(SecureRandomBytes(SecretBytes))); },
            [](std::string_view text) { return ProtectedStorage::Unprotect(text).has_value(); });
        if (const std::optional<std::string> secret = ProtectedStorage::Unprotect(kept)) return *secret;
    } catch (const IOException& error) {
        Log::Error(Concat("The service profile's secret cannot be protected: ", error.what()));
    }
    // Without a device key the session signs in with a secret of its own, which the identity service refuses for a
    // profile that has one already.
    static const std::string unprotected = ToHex(SecureRandomBytes(SecretBytes));
    return unprotected;
}

/// `token` proves the sign-in to the game server; it is empty when the identity service gave none.
Json LocalProfile(const std::string& token) {
    const std::string id = LocalProfileId();
    const Json locale =
        Json::Object({{"language", Settings::GetString("serviceLanguage", "")}, {"country", ""}, {"variant", ""}});
    return Json::Object({{"gamerProfileId", id},
                         {"loggingId", ToHex(Sha256(AsBytes(id))).substr(0, 16)},
                         {"tavorinAccessToken", token},
                         {"locale", locale}});
}

/// A result with the fields that the game reads of any failed request.
JavaObject Refusal() {
    const auto result = std::make_shared<JavaInstance>("Result");
    result->SetField("status", Unavailable);
    result->SetField("description", "The service is unavailable on this device");
    for (const char* absent : {"local", "remote", "playerIdentities"}) result->SetField(absent, nullptr);
    return result;
}

JavaObject StatRefusal(const JavaValue& name, int64_t submitted) {
    const JavaObject result = Refusal();
    result.Instance().SetField("statName", name);
    result.Instance().SetField("submittedStatValue", submitted);
    result.Instance().SetField("aggregatedStatValue", int64_t{0});
    return result;
}

void CallLater(const JavaValue& callback, std::string method, JavaArguments answer) {
    WorkerQueue::Post([target = callback.As<JavaObject>(), method = std::move(method), answer = std::move(answer)] {
        target.Instance().Invoke(method, answer);
    });
}

class ServicePlugin;

/// A sign-in at the identity service on its way, for the plug-in that reports the user once it has its answer.
struct PendingSignIn {
    Ref<WebRequest> Request;
    std::weak_ptr<ServicePlugin> Plugin;
};

/// On the main thread, as web requests are.
std::vector<PendingSignIn>& PendingSignIns() {
    static std::vector<PendingSignIn> pending;
    return pending;
}

std::string TokenOf(const WebRequest& request) {
    Json reply;
    if (request.IsSuccess() && Json::TryParse(request.Body(), reply) && reply.IsObject()) {
        if (const Json* token = reply.Find("token"); token && token->IsString()) return token->AsString();
    }
    Log::Warning(Concat("The identity service gave the service's profile no token (", request.ResponseCode(), " ",
                        request.Error(), "): the game server will not take its sign-in"));
    return {};
}

class ServicePlugin final : public JavaInstance, public std::enable_shared_from_this<ServicePlugin> {
public:
    ServicePlugin() : JavaInstance("com.tavorin.korbel.api.QxKorbelSdk") {
        DefineGetter("getQxgSdkVersion", Version);
        DefineGetter("getKorbelSdkVersion", Version);
        DefineGetter("getTestParams", nullptr);
        DefineSession();
        DefineRefusedRequests();
        for (const char* unanswered : {"init", "showTavorinMenu", "hideTavorinMenu", "showTavorinAccessButton",
                                       "hideTavorinAccessButton", "setLocale", "onPushToken", "onMessagingEvent",
                                       "onDeeplinkReceived", "sendCLEvent", "logToEventSink", "submitStat"}) {
            DefineGetter(unanswered, nullptr);
        }
    }

private:
    void DefineSession() {
        DefineVoid("registerTavorinCallback", [this](const JavaArguments& call) { SetField("callback", call.at(0)); });
        DefineVoid("checkUserAuth", [this](const JavaArguments&) { SignIn(); });
        Define("getCrashReporterConfig", [this](const JavaArguments&) { return CrashConfig(); });
        Define("getCurrentPlayer", [this](const JavaArguments&) { return CurrentPlayer(); });
    }

    void DefineRefusedRequests() {
        for (const char* request :
             {"saveSlot", "readSlot", "deleteSlot", "resolveConflict", "getTopEntries", "getMoreEntries",
              "getEntriesAroundCurrentPlayer", "getCurrentPlayerEntry", "getLeaderboardInfo"}) {
            DefineVoid(request, [](const JavaArguments& call) { CallLater(call.back(), "onResult", {Refusal()}); });
        }
        DefineVoid("getSlotIds",
                   [](const JavaArguments& call) { CallLater(call.at(0), "onResult", {Unavailable, nullptr}); });
        DefineVoid("submitStatNow", [](const JavaArguments& call) {
            CallLater(call.at(2), "onResult", {StatRefusal(call.at(0), call.at(1).As<int64_t>())});
        });
        DefineVoid("getAggregatedStat",
                   [](const JavaArguments& call) { CallLater(call.at(1), "onResult", {StatRefusal(call.at(0), 0)}); });
        DefineVoid("getPlayerIdentities",
                   [](const JavaArguments& call) { CallLater(call.at(1), "onGetPlayerIdentities", {Refusal()}); });
    }

    /// As a platform's service signs in at its own servers: the game server takes a sign-in only with the token that
    /// the identity service gives. Without a service to ask the user is reported at once, with no token.
    void SignIn() {
        const std::string service = Settings::GetString("identityService", "");
        if (service.empty()) {
            static std::once_flag warned;
            std::call_once(warned, [] { Log::Warning("No identity service is set: the sign-in carries no proof"); });
            return ReportUser({});
        }
        const Json request =
            Json::Object({{"platform", ServicePlatform}, {"user", LocalProfileId()}, {"secret", LocalProfileSecret()}});
        const Ref<WebRequest> transfer = WebRequest::Post(service + "sign_in", request.Dump(), "application/json");
        transfer->SetTimeout(SignInSeconds);
        transfer->Send();
        PendingSignIns().push_back({transfer, weak_from_this()});
    }

public:
    void ReportUser(const std::string& token) {
        const std::scoped_lock lock(m_ProfileMutex);
        const Json previous = std::exchange(m_Profile, LocalProfile(token));
        const Json state = Json::Object({{"currentProfile", m_Profile}, {"previousProfile", previous}});
        const Json event = Json::Object({{"eventId", "onUserStateChange"}, {"eventMsg", state.Dump()}});
        CallLater(Field("callback"), "onQxEvent", {event.Dump()});
    }

private:
    /// Null before the sign-in.
    JavaValue ProfileText(std::string_view key) {
        const std::scoped_lock lock(m_ProfileMutex);
        return m_Profile.IsNull() ? JavaValue() : JavaValue(m_Profile.At(key).AsString());
    }

    JavaObject CrashConfig() {
        const auto config = std::make_shared<JavaInstance>("CrashReporterConfig");
        config->DefineGetter("getProjectId", Settings::GetString("crashProjectKey", ""));
        config->DefineGetter("getGuid", ProfileText("loggingId"));
        config->DefineGetter("getAbTestCount", 0);
        return config;
    }

    JavaObject CurrentPlayer() {
        const JavaValue id = ProfileText("gamerProfileId");
        if (id.IsNull()) return {};
        const auto player = std::make_shared<JavaInstance>("PlayerIdentity");
        player->DefineGetter("getPlayerId", id);
        player->DefineGetter("getHandle", nullptr);
        return player;
    }

    std::mutex m_ProfileMutex;
    Json m_Profile;
};

void FinishSignIns() {
    std::vector<PendingSignIn>& pending = PendingSignIns();
    if (pending.empty()) return;
    std::vector<PendingSignIn> done;
    std::erase_if(pending, [&done](const PendingSignIn& signIn) {
        if (!signIn.Request->IsDone()) return false;
        done.push_back(signIn);
        return true;
    });
    for (const PendingSignIn& signIn : done) {
        if (const std::shared_ptr<ServicePlugin> plugin = signIn.Plugin.lock())
            plugin->ReportUser(TokenOf(*signIn.Request));
    }
}

} // namespace

QUOR_FRAME_HOOK(Poll, FinishSignIns);

JavaObject MakeServicePlugin(const JavaArguments&) {
    return std::make_shared<ServicePlugin>();
}

} // namespace engine
