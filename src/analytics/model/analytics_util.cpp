#include "analytics/model/analytics_util.h"

#include "account/account_inventory.h"
#include "account/account_tokens.h"
#include "account/link/account_link_status_director.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_log.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "app/config/build_settings.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "engine/base/guid.h"
#include "engine/base/version.h"
#include "engine/storage/crypto.h"
#include "fx/audio/audio_mixer_manager.h"
#include "platform/device/device_util.h"
#include "platform/social/social_authenticator_director.h"
#include "platform/social/social_util.h"
#include "run/account_battle.h"
#include "ui/menus/menu_interfaces.h"

namespace AnalyticsUtil {
namespace {

constexpr std::string_view Tag = "[Analytics Util] ";

constexpr std::array<std::string_view, 8> MenusWithoutContext{
    "Gems_Tab04",       "EnergyPopup",    "OutfitExchange",   "event_exchange_intro",
    "EventEnergyPopup", "version_update", "connection_issue", "rate_app"};
constexpr std::array<std::string_view, 4> MenusOfTheBoot{"gdpr", "permissions", "network_error", "ad_acceptance"};

std::string LoadOrCreateID(std::string_view key) {
    std::string id = PlayerPrefs::GetString(key);
    if (id.empty()) {
        id = NewUUID();
        PlayerPrefs::SetString(key, id);
        PlayerPrefs::Save();
    }
    return id;
}

std::string GetLinkedID(bool (AccountLinkStatusDirector::*tryGetInfo)(LinkStatusInfo&) const) {
    const AccountLinkStatusDirector& links = *AccountLinkStatusDirector::Instance();
    if (LinkStatusInfo info; (links.*tryGetInfo)(info)) return info.platform_user_id;
    return links.IsLinksAvailable() ? NA : "unavailable";
}

std::string GetFirstPartyIDOn(Core::BuildPlatform platform) {
    return Core::BuildConfig::Current().Platform == platform ? GetFirstPartyID() : NA;
}

} // namespace

std::string NewUUID() {
    return engine::Guid::NewGuid().ToString();
}

std::string OrNA(std::string_view text) {
    return std::string(text.empty() ? NA : text);
}

std::string TimeToStringUTC(DateTime time) {
    return TimeToStringLocal(time) + "Z";
}

std::string TimeToStringLocal(DateTime time) {
    return time.ToString("yyyy-MM-ddTHH:mm:ss.fff");
}

void AddCharCappedProperty(std::string_view text, const std::string& key, AnalyticAttributes& attributes,
                           bool replaceProperty) {
    if (const std::string_view cut = Analytics::Core::CutToLength(text, MAX_CHAR_COUNT); cut.size() < text.size()) {
        engine::Log::Warning("[AnalyticsManager] Went over character count on key: " + key);
        text = replaceProperty ? DATA_LENGTH_EXCEEDED : cut;
    }
    attributes[key] = text;
}

std::string ConvertObjectToJson(const engine::Json& object, bool nicify) {
    return object.Dump(nicify ? 2 : 0);
}

std::string SanitizeString(std::string_view text) {
    std::string result(text);
    std::erase_if(result, [](char c) { return c == '"' || c == '\''; });
    return result;
}

std::string ComputeHash(std::string_view text) {
    return engine::ToHex(engine::Sha256(engine::AsBytes(text)));
}

std::string MorveksHash(std::string_view text) {
    return engine::ToUpper(ComputeHash(text));
}

const std::string& GetInstallUID() {
    static const std::string id = LoadOrCreateID("InstallUID");
    return id;
}

const std::string& GetInstallUUID() {
    static const std::string id = LoadOrCreateID("InstallUUID");
    return id;
}

std::string GetBuildVersion() {
    return Concat(engine::ApplicationVersion, "_", BuildSettings::Instance()->SvnRevision);
}

std::string GetAdID() {
    return OrNA(DeviceUtil::GetAdID());
}

std::string GetFirstPartyID() {
    return GetLinkedID(&AccountLinkStatusDirector::TryGetFirstPartyLinkInfo);
}

std::string GetSocialNetworkID() {
    return GetLinkedID(&AccountLinkStatusDirector::TryGetSocialNetworkLinkInfo);
}

std::string GetIOSSignInID() {
    return GetFirstPartyIDOn(Core::BuildPlatform::IOS);
}

std::string GetAndroidSignInID() {
    return GetFirstPartyIDOn(Core::BuildPlatform::Android);
}

std::string GetSoundActive() {
    const auto mixer = AudioMixerManager::Instance();
    return mixer && mixer->IsMusicMuted() && mixer->IsSFXMuted() ? "false" : "true";
}

std::string GetLoginMethod() {
    const auto authenticator = SocialAuthenticatorDirector::Instance()->SelectedSocialAuthenticator();
    if (!authenticator || !authenticator->IsAuthenticated()) return "Local";
    return QuorRPC::Command::SocialUtil::GetAuthenticatorPlatformCode(authenticator->AuthenticatorType());
}

std::string GetMenuContextUUID(const IAnalyticsGameMenu& menu) {
    const std::string id = menu.ID();
    // TODO(liveops): an event's store offer widget reports "fixme" for this ID.
    if (id == "go_to_zone_event") return NA;
    if (id == "resume_run") return PlayerPrefs::GetString(CHAPTER_UUID_PREFS_KEY, NA);
    if (ContainsItem(MenusWithoutContext, id)) return NA;
    return ContainsItem(MenusOfTheBoot, id) ? BootstrapAnalytics::EventID() : menu.UUID();
}

std::string GetMenuOpenedKey(const IAnalyticsGameMenu& menu) {
    return menu.ID() + "_OpenCount";
}

void IncrementMenuOpenedCount(const IAnalyticsGameMenu& menu) {
    PlayerPrefs::SetInt(GetMenuOpenedKey(menu), GetMenuOpenedCount(menu) + 1);
}

int32_t GetMenuOpenedCount(const IAnalyticsGameMenu& menu) {
    return PlayerPrefs::GetInt(GetMenuOpenedKey(menu));
}

int32_t GetIAPSuccessfulTransactions() {
    return QuorAccount::Inventory()->GetKeyQuantity("TK_IAP_TSucessfull");
}

int32_t GetIAPFailedTransactions() {
    return QuorAccount::Inventory()->GetKeyQuantity("TK_IAP_TFailure");
}

int32_t GetSessionCount() {
    return QuorAccount::Inventory()->GetKeyQuantity(AccountTokenData::SESSION_COUNT_ID);
}

int32_t GetDaySessionCount() {
    const std::string today = Chrono::UtcNow().ToString("d");
    if (PlayerPrefs::GetString(LAST_PLAYED_DATE_PREFS_KEY) == today)
        return GetSessionCount() - PlayerPrefs::GetInt(TODAYS_FIRST_SESSION_COUNT_PREFS_KEY);
    PlayerPrefs::SetString(LAST_PLAYED_DATE_PREFS_KEY, today);
    PlayerPrefs::SetInt(TODAYS_FIRST_SESSION_COUNT_PREFS_KEY, GetSessionCount());
    return 0;
}

void Log(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Info, Tag, text);
}

void LogWarning(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Warning, Tag, text);
}

std::string GetAbilityDecisionByRoll(ResultAbilitySelectionDictionary::RollType type) {
    const auto battle = Director::Get<AccountBattle>();
    return battle ? battle->GetAbilitySelectionChoicesByRoll(type)->ToJson() : DATA_DEFAULT_EMPTY;
}

} // namespace AnalyticsUtil
