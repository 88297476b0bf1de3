/*
 * Builds the user data of a `UserChange` message, either from an SDK profile or from separate
 * values.
 */
#include "platform/tavorin/tavorin_message.h"

#include "platform/tavorin/sdk/tavorin_sdk.h"

// Of the locale just the language is passed on: language "en" with country "US" gives "en".
TavorinMessage::TavorinUserData::TavorinUserData(const Tavorin::TavorinSdk::TavorinProfile& profile, bool isFirstLogin)
    : TavorinUserData(profile.gamerProfileId, profile.loggingId, profile.tavorinAccessToken, isFirstLogin,
                      profile.locale.language) {}

// Takes the strings by value and moves them into the members, so the message owns its copies and
// doesn't depend on the profile's lifetime.
TavorinMessage::TavorinUserData::TavorinUserData(std::string gamerProfileId, std::string loggingId,
                                                 std::string tavorinAccessToken, bool isFirstLogin,
                                                 std::string languageCode)
    : GamerProfileId(std::move(gamerProfileId)),
      LoggingId(std::move(loggingId)),
      TavorinAccessToken(std::move(tavorinAccessToken)),
      IsFirstLogin(isFirstLogin),
      LanguageCode(std::move(languageCode)) {}
