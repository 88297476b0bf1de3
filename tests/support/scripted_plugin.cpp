/*
 * Registers a scripted Java object under the plug-in's class name, so that constructing that class
 * through the bridge yields this one instance. Its methods write each call into a log that the
 * instance and the C++ object share. `Answer` replies to the request logged last, through the
 * callback in its arguments, and the `Send` methods push events through the callback that was
 * registered. Registration must therefore come before any event, and a request before its answer.
 */
#include "support/scripted_plugin.h"

#include "engine/base/format.h"
#include "engine/base/worker_queue.h"

using namespace engine;

namespace test {

namespace {

/// The Nth one that is fetched has the guid "guid-N".
JavaObject CrashConfig(int number) {
    const auto config = std::make_shared<JavaInstance>("CrashConfig");
    config->DefineGetter("getProjectId", "secret-project");
    config->DefineGetter("getGuid", Concat("guid-", number));
    config->DefineGetter("getAbTestCount", 0);
    return config;
}

} // namespace

JavaObject JavaRecord(const std::vector<std::pair<std::string, JavaValue>>& fields) {
    const auto record = std::make_shared<JavaInstance>("Record");
    for (const auto& [name, value] : fields) record->SetField(name, value);
    return record;
}

JavaObject JavaList(const std::vector<JavaValue>& items) {
    const auto list = std::make_shared<JavaInstance>("java.util.List");
    list->DefineGetter("size", static_cast<int32_t>(items.size()));
    // The list is copied into the lambda, so the Java object doesn't depend on the caller's
    // vector. An index outside the list throws from `at`.
    list->Define("get", [items](const JavaArguments& call) { return items.at(call.at(0).As<int32_t>()); });
    return list;
}

ScriptedPlugin::ScriptedPlugin() {
    const auto plugin = std::make_shared<JavaInstance>("com.tavorin.korbel.api.QxKorbelSdk");
    plugin->DefineGetter("getQxgSdkVersion", "native-1");
    plugin->DefineGetter("getKorbelSdkVersion", "layer-2");
    for (const std::string name :
         {"init", "registerTavorinCallback", "getCrashReporterConfig", "checkUserAuth", "showTavorinAccessButton",
          "hideTavorinAccessButton", "getSlotIds", "saveSlot", "readSlot", "getMoreEntries", "getCurrentPlayerEntry",
          "getLeaderboardInfo", "submitStatNow", "getPlayerIdentities"}) {
        // The lambda shares ownership of the log, so a call made after the `ScriptedPlugin` is
        // gone still has somewhere to write. The version getters above are not logged and leave
        // `LastArguments` alone.
        plugin->Define(name, [log = m_Log, name](const JavaArguments& arguments) -> JavaValue {
            log->Names.push_back(name);
            log->LastArguments = arguments;
            if (name == "registerTavorinCallback") log->Callback = arguments.at(0).As<JavaObject>();
            // The count goes up before it is used, so the first config gets "guid-1" and the
            // second "guid-2".
            return name == "getCrashReporterConfig" ? CrashConfig(++log->ConfigsFetched) : JavaObject();
        });
    }
    DefineJavaClass(plugin->ClassName(), {.Construct = [plugin](const JavaArguments&) { return plugin; }});
}

void ScriptedPlugin::Answer(const JavaArguments& answer, const std::string& method) const {
    // The callback is picked here, on the calling thread, so calls logged before the worker gets
    // to the job don't redirect the answer. The call logged last must have its callback as the
    // last argument.
    WorkerQueue::Post(
        [=, callback = LastArguments().back().As<JavaObject>()] { callback.Instance().Invoke(method, answer); });
}

void ScriptedPlugin::Send(std::string_view eventId, std::string_view eventMsg) const {
    m_Log->Callback.Call("onQxEvent", Json::Object({{"eventId", eventId}, {"eventMsg", eventMsg}}).Dump());
}

void ScriptedPlugin::SendUser(std::string_view current, std::string_view previous, std::string_view language) const {
    const auto profile = [&](std::string_view id) {
        return Json::Object({{"gamerProfileId", id},
                             {"tavorinAccessToken", "secret-token"},
                             {"locale", Json::Object({{"language", language}})}});
    };
    // The profiles are dumped to text first and then travel as a string inside the event's own
    // JSON, so a receiver parses twice.
    Send("onUserStateChange",
         Json::Object({{"currentProfile", profile(current)}, {"previousProfile", profile(previous)}}).Dump());
}

} // namespace test
