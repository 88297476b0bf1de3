#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/guid.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/worker_queue.h"
#include "engine/device/stand_ins/plugins.h"
#include "engine/storage/crypto.h"
#include "engine/storage/profile.h"
#include "engine/storage/settings.h"
#include "engine/storage/storage_problems.h"

namespace engine {

namespace {

constexpr int32_t Unavailable = 1012;
constexpr char Version[] = "desktop";

/// Kept beside the preferences rather than in them: the game may clear those, and the player stays who they are.
std::string LocalProfileId() {
    if (Settings::Find("serviceProfileId")) return Settings::GetString("serviceProfileId");
    // The id of this session when the profile cannot keep one: the player stays who they are until the end.
    static std::string unstored;
    const auto file = Profile::Folder() / "service-profile.id";
    try {
        const auto isId = [](std::string_view text) { return !Trim(text).empty(); };
        if (std::string id; StorageProblems::TryReadSoundFile(file, isId, id)) return std::string(Trim(id));
        if (!unstored.empty()) return unstored;
        std::string id = Guid::NewGuid().ToString();
        WriteFileAtomic(file, id, FileAccess::OwnerOnly);
        return id;
    } catch (const IOException& error) {
        if (unstored.empty()) {
            Log::Error(Concat("The service profile cannot be kept: ", error.what()));
            StorageProblems::Report(StorageProblems::Kind::CannotWrite, file, error.what());
            unstored = Guid::NewGuid().ToString();
        }
        return unstored;
    }
}

Json LocalProfile() {
    const std::string id = LocalProfileId();
    const Json locale =
        Json::Object({{"language", Settings::GetString("serviceLanguage", "")}, {"country", ""}, {"variant", ""}});
    return Json::Object({{"gamerProfileId", id},
                         {"loggingId", ToHex(Sha256(AsBytes(id))).substr(0, 16)},
                         {"tavorinAccessToken", ToHex(SecureRandomBytes(16))},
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

class ServicePlugin final : public JavaInstance {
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
        DefineVoid("checkUserAuth", [this](const JavaArguments&) { ReportUser(); });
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

    void ReportUser() {
        const std::scoped_lock lock(m_ProfileMutex);
        const Json previous = std::exchange(m_Profile, LocalProfile());
        const Json state = Json::Object({{"currentProfile", m_Profile}, {"previousProfile", previous}});
        const Json event = Json::Object({{"eventId", "onUserStateChange"}, {"eventMsg", state.Dump()}});
        CallLater(Field("callback"), "onQxEvent", {event.Dump()});
    }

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

} // namespace

JavaObject MakeServicePlugin(const JavaArguments&) {
    return std::make_shared<ServicePlugin>();
}

} // namespace engine
