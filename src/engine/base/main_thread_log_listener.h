#pragma once

#include <thread>
#include <utility>

#include "engine/base/log.h"

namespace engine {

/// Lets an object of the main thread hear the log until it stops or is gone. It misses what other threads write.
class MainThreadLogListener {
public:
    MainThreadLogListener() = default;
    MainThreadLogListener(const MainThreadLogListener&) = delete;
    MainThreadLogListener& operator=(const MainThreadLogListener&) = delete;
    ~MainThreadLogListener() { Stop(); }

    void Start(Log::Listener listener) {
        Stop();
        m_Id = Log::AddListener([listener = std::move(listener), thread = std::this_thread::get_id()](
                                    LogLevel level, std::string_view message) {
            if (std::this_thread::get_id() == thread) listener(level, message);
        });
    }
    void Stop() { Log::RemoveListener(std::exchange(m_Id, 0)); }

private:
    Log::ListenerId m_Id = 0;
};

} // namespace engine
