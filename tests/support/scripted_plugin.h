#pragma once

#include "engine/base/json.h"
#include "engine/device/java_bridge.h"

#include <string>
#include <utility>
#include <vector>

namespace test {

/// A Java object with these fields.
engine::JavaObject JavaRecord(const std::vector<std::pair<std::string, engine::JavaValue>>& fields);
engine::JavaObject JavaList(const std::vector<engine::JavaValue>& items);

/// Takes the place of the streaming service's plug-in: it notes every call, and answers only when the test does.
/// Make it before anything uses the SDK.
class ScriptedPlugin {
public:
    ScriptedPlugin();

    /// The names of the methods called since the last time.
    std::vector<std::string> TakeCalls() { return std::exchange(m_Log->Names, {}); }
    const engine::JavaArguments& LastArguments() const { return m_Log->LastArguments; }
    /// Answers the last request from the worker thread.
    void Answer(const engine::JavaArguments& answer, const std::string& method = "onResult") const;

    /// Each delivers on the calling thread, which may be any.
    void Send(std::string_view eventId, std::string_view eventMsg = {}) const;
    /// An empty id stands for nobody. A profile's access token is "secret-token".
    void SendUser(std::string_view current, std::string_view previous = {}, std::string_view language = {}) const;

private:
    struct CallLog {
        std::vector<std::string> Names;
        engine::JavaArguments LastArguments;
        engine::JavaObject Callback;
        int ConfigsFetched = 0;
    };

    std::shared_ptr<CallLog> m_Log = std::make_shared<CallLog>();
};

} // namespace test
