#pragma once

#include <exception>
#include <optional>
#include <string>

namespace Tavorin {

class Stats;

/// The numbers that all status enumerations of the SDK share. A status is taken as it comes, named or not.
enum class StatusCode : int32_t {
    Ok = 0,
    ErrorUnknown = 1000,
    ErrorNotFound,
    ErrorSlotLimitExceeded,
    ErrorNetwork,
    ErrorPlatformNotInitialized,
    ErrorUserProfileNotSelected,
    ErrorInterruptedByProfileSwitch,
    ErrorSizeLimitExceeded,
    ErrorIO,
    ErrorInternal,
    ErrorValidation,
    ErrorTimedOut,
    ErrorUnavailable,
    ErrorCustomStart = 2000,
};

/// The front of the streaming service's SDK. Any call but `IsInitialized` creates the implementation if need be.
namespace TavorinSdk {

inline constexpr int32_t TOP_LEFT = 1;
inline constexpr int32_t TOP_RIGHT = 2;
inline constexpr int32_t BOTTOM_LEFT = 3;
inline constexpr int32_t BOTTOM_RIGHT = 4;
inline constexpr int32_t CENTER_RIGHT = 5;

struct Locale {
    std::string language;
    std::string country;
    std::string variant;
};

struct TavorinProfile {
    std::string gamerProfileId;
    std::string loggingId;
    std::string tavorinAccessToken;
    Locale locale;
};

/// Who is signed in now, and who was before this change.
struct TavorinSdkState {
    std::optional<TavorinProfile> currentProfile;
    std::optional<TavorinProfile> previousProfile;
};

/// True once the implementation exists, which says nothing of a signed-in profile.
bool IsInitialized();
/// Answered by a user-state event in a later dispatch.
void CheckUserAuth();
void ShowTavorinMenu(int32_t location);
void HideTavorinMenu();
void ShowTavorinAccessButton();
void HideTavorinAccessButton();
void SetLocale(const Locale& locale);
void LogHandledException(const std::exception& exception);
void LeaveBreadcrumb(const std::string& message);
void SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson);
std::string GetSdkVersion();
Stats GetTavorinStats();

} // namespace TavorinSdk

} // namespace Tavorin
