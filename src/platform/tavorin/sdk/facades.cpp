// The fronts that only forward to the implementation.

#include "engine/reflect/register.h"
#include "platform/tavorin/sdk/sdk_provider.h"

using engine::Future;
using Tavorin::SdkProvider;

// The members are listed by hand, so one added to the enum has to be added here too.
QUOR_ENUM(Tavorin::StatusCode, Ok, ErrorUnknown, ErrorNotFound, ErrorSlotLimitExceeded, ErrorNetwork,
          ErrorPlatformNotInitialized, ErrorUserProfileNotSelected, ErrorInterruptedByProfileSwitch,
          ErrorSizeLimitExceeded, ErrorIO, ErrorInternal, ErrorValidation, ErrorTimedOut, ErrorUnavailable,
          ErrorCustomStart);
QUOR_ENUM(Tavorin::RequestStatus, Ok, ErrorUnknown, ErrorLimitExceeded, ErrorNetwork, ErrorPlatformNotInitialized);
QUOR_ENUM(Tavorin::PlayerIdentityStatus, Ok, NotFound, Unavailable);
// Names only, without numbers: the jump from 1 to 1000 after `SlotConflict` is kept by the enum
// itself.
QUOR_ENUM(TavorinCloudSave::CloudSaveStatus, Ok, SlotConflict, ErrorUnknown, ErrorUnknownSlotId, ErrorSlotLimitExceeded,
          ErrorNetwork, ErrorPlatformNotInitialized, ErrorUserProfileNotSelected, ErrorInterruptedByProfileSwitch,
          ErrorSizeLimitExceeded, ErrorIO, ErrorInternal, ErrorValidation);
QUOR_ENUM(TavorinCloudSave::CloudSaveResolution, KeepLocal, KeepRemote);

// Fields are given by their member names, so renaming one in the struct means renaming it here.
QUOR_REGISTER(Tavorin::TavorinSdk::Locale) {
    QUOR_FIELDS(language, country, variant);
}
QUOR_REGISTER(Tavorin::TavorinSdk::TavorinProfile) {
    QUOR_FIELDS(gamerProfileId, loggingId, tavorinAccessToken, locale);
}
QUOR_REGISTER(Tavorin::TavorinSdk::TavorinSdkState) {
    QUOR_FIELDS(currentProfile, previousProfile);
}

namespace Tavorin::TavorinSdk {

// Asks the provider itself and does not fetch the implementation, unlike the calls below.
bool IsInitialized() {
    return SdkProvider::IsInitialized();
}

// The implementation is fetched from the holder at each call and not remembered here, as in the
// forwarders that follow.
void CheckUserAuth() {
    SdkHolder::qxsdk().CheckUserAuth();
}

void ShowTavorinMenu(int32_t location) {
    SdkHolder::qxsdk().ShowTavorinMenu(location);
}

void HideTavorinMenu() {
    SdkHolder::qxsdk().HideTavorinMenu();
}

void ShowTavorinAccessButton() {
    SdkHolder::qxsdk().ShowTavorinAccessButton();
}

void HideTavorinAccessButton() {
    SdkHolder::qxsdk().HideTavorinAccessButton();
}

void SetLocale(const Locale& locale) {
    SdkHolder::qxsdk().SetLocale(locale);
}

void LogHandledException(const std::exception& exception) {
    SdkHolder::qxsdk().LogHandledException(exception);
}

void LeaveBreadcrumb(const std::string& message) {
    SdkHolder::qxsdk().LeaveBreadcrumb(message);
}

void SendCLEvent(const std::string& clTypeName, const std::string& eventDataJson) {
    SdkHolder::qxsdk().SendCLEvent(clTypeName, eventDataJson);
}

// The implementation knows two versions, and this gives the native one. On Android that is the
// answer of `getQxgSdkVersion`, not of `getKorbelSdkVersion`.
std::string GetSdkVersion() {
    return SdkHolder::qxsdk().GetNativeSdkVersion();
}

// Hands out a new default-made object each time, without going to the implementation here.
Stats GetTavorinStats() {
    return {};
}

} // namespace Tavorin::TavorinSdk

namespace Tavorin::TavorinPlayerIdentity {

// Answers at once, unlike the lookup below. On Android an empty result means that the plug-in
// returned no player.
std::optional<PlayerIdentity> GetCurrentPlayer() {
    return SdkProvider::GetSdk().GetCurrentPlayer();
}

Future<GetPlayerIdentitiesResult> GetPlayerIdentities(const std::vector<std::string>& playerIds) {
    return SdkProvider::GetSdk().GetPlayerIdentities(playerIds);
}

} // namespace Tavorin::TavorinPlayerIdentity

auto TavorinCloudSave::GetSlotIds() -> Future<GetSlotIdsResult> {
    return SdkProvider::GetSdk().GetSlotIds();
}

// A slot without content is passed on and not refused here; the Android implementation then sends
// no Base64 text.
auto TavorinCloudSave::SaveSlot(const std::string& slotId, const SlotInfo& slotInfo) -> Future<SaveSlotResult> {
    return SdkProvider::GetSdk().SaveSlot(slotId, slotInfo);
}

auto TavorinCloudSave::ReadSlot(const std::string& slotId) -> Future<ReadSlotResult> {
    return SdkProvider::GetSdk().ReadSlot(slotId);
}

// Deleting can run into a conflict too, so its result has room for both copies.
auto TavorinCloudSave::DeleteSlot(const std::string& slotId) -> Future<DeleteSlotResult> {
    return SdkProvider::GetSdk().DeleteSlot(slotId);
}

// Nothing here checks that the slot is in conflict; that is left to the implementation. The result
// carries no copies, so the caller has to choose from those in the earlier answer.
auto TavorinCloudSave::ResolveConflict(const std::string& slotId, CloudSaveResolution resolution)
    -> Future<ResolveConflictResult> {
    return SdkProvider::GetSdk().ResolveConflict(slotId, resolution);
}
