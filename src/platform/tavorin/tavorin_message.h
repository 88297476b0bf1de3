/*
 * Defines the messages sent to the game when the streaming service's user or menu changes, and the
 * data that goes with a change of user.
 */
#pragma once

#include "core/messaging/messaging.h"

#include <string>

namespace Tavorin::TavorinSdk {
// A declaration is enough here, which spares listeners the SDK header.
struct TavorinProfile;
}

/// What the streaming service tells the game.
struct TavorinMessage : Messaging<TavorinMessage> {
    enum class Type {
        /// With a `TavorinUserData`, while the manager still holds the previous profile.
        UserChange,
        UIVisible,
        UIHidden,
    };

    // The two ends of the `int32_t` range, so no priority can fall outside them.
    struct CompletePriority {
        static constexpr int32_t First = INT32_MIN;
        static constexpr int32_t Last = INT32_MAX;
    };

    struct TavorinUserData : IMessageData {
        TavorinUserData(const Tavorin::TavorinSdk::TavorinProfile& profile, bool isFirstLogin);
        TavorinUserData(std::string gamerProfileId, std::string loggingId, std::string tavorinAccessToken,
                        bool isFirstLogin, std::string languageCode);

        std::string GamerProfileId;
        std::string LoggingId;
        std::string TavorinAccessToken;
        // True when the controller held no profile before this one.
        bool IsFirstLogin;
        std::string LanguageCode;
    };
};
