/*
 * Compares the stored consent with the terms version of the current endpoint, and runs the popup
 * that renews it. DoGDPR opens the menu and then waits; the menu's callback sets the flags, which
 * lets the routine close the menu and store both answers.
 */
#include "platform/consent/gdpr_manager.h"

#include "analytics/telemetry/loading_analytics_director.h"
#include "app/config/endpoint_manager.h"
#include "core/player_prefs.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "platform/consent/gdpr_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(GDPRManager) {
    type.Mark(PersistentDirector{});
}

namespace {

int32_t CurrentTermsVersion() {
    return EndpointManager::Instance()->CurrentEndpoint()->TOSAndPrivacyVersion;
}

} // namespace

bool GDPRManager::IsGDPRComplied(std::string_view userid) {
    const int32_t accepted = PlayerPrefs::GetInt(Concat(GDPR_ID, userid), -1);
    const int32_t current = CurrentTermsVersion();
    engine::Log::Info(
        Format("[GDPRManager] PlayerPrefs acceptedGDPR: {0} | Previously accepted TOSAndPrivacyVersion: {1} | Endpoint "
               "TOSAndPrivacyVersion: {2}",
               accepted == current, accepted, current));
    // Consent holds for exactly one version: a stored 3 against a current 4 gives false, and so
    // does a stored 5. A missing entry reads as -1.
    return accepted == current;
}

bool GDPRManager::IsAgeGateRequirementPassed(std::string_view userid) {
    // Only a stored 1 passes. A failed gate, stored as 0, and a missing entry, read as -1, both
    // give false.
    const bool passed = PlayerPrefs::GetInt(Concat(AGE_GATE_ID, userid), -1) == 1;
    engine::Log::Info(Format("[GDPRManager] PlayerPrefs ageGatePassed: {0}", passed));
    return passed;
}

Routine GDPRManager::DoGDPR() {
    if (m_AcceptedGDPR) co_return;

    LoadingAnalyticsDirector::Instance()->StartLoadingTimer(LoadingTimeKey::GdprConsent);
    const auto data = New<GDPRMenuData>();
    data->PopupType = PopupMenuType::GDPR;
    data->CompleteCallback = Bind(this, &GDPRManager::OnGDPRMenuComplete);
    MenuManager::Instance()->OpenMenu<GDPRMenu>(data);
    // The flag is the only link to the popup, so this wait lasts until OnGDPRMenuComplete or
    // SetAcceptedGDPR sets it.
    co_await WaitUntil([this] { return m_AcceptedGDPR; });

    MenuManager::Instance()->CloseMenu<GDPRMenu>();
    PlayerPrefs::SetInt(GDPR_ID, CurrentTermsVersion());
    PlayerPrefs::SetInt(AGE_GATE_ID, m_AgeGatePassed ? 1 : 0);
    LoadingAnalyticsDirector::Instance()->EndLoadingTimer(LoadingTimeKey::GdprConsent);
}

void GDPRManager::OnGDPRMenuComplete(bool passed) {
    // Set whatever the age result is, so a failed gate also ends the wait in DoGDPR; the result is
    // kept apart.
    m_AcceptedGDPR = true;
    m_AgeGatePassed = passed;
}
