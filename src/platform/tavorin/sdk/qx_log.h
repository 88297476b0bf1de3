#pragma once

#include "engine/base/format.h"
#include "engine/base/log.h"

/// The SDK layer's log, usable on any thread. Off the main one, pass an enumeration as `EnumName(value)`.
struct QxLog {
    template <class... Pieces>
    static void Log(const Pieces&... pieces) {
        engine::Log::Info(Concat(pieces...));
    }

    /// An event message with every access token masked, also in JSON that is nested in a text. A text that is not
    /// JSON is cut where it names a token.
    static std::string MaskAccessTokens(std::string_view message);
};
