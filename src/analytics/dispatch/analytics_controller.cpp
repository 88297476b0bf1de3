/*
 * Passes analytics events to engine::Telemetry, with their attributes turned into JSON; Init must
 * run first, because it stores the logger that Send uses.
 */
#include "analytics/dispatch/analytics_controller.h"

#include "engine/device/telemetry.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(MasterHarnvik::Analytics::AnalyticsSdkController) {}

namespace MasterHarnvik::Analytics {

void AnalyticsSdkController::Init(const Ref<ILogger>& logger) {
    m_Logger = logger;
    m_IsInitialized = false;
    // Consent is denied before telemetry starts and stays denied until SetConsent is called again
    // with the player's answer.
    SetConsent(false);
    m_Logger->Log("initialization", "Initialized");
    engine::Telemetry::StartAnalytics();
    m_IsInitialized = true;
    m_Logger->Log("initialization", "Starting initialization");
}

void AnalyticsSdkController::Send(const std::string& eventName, const AnalyticAttributes& args) {
    m_Logger->Log("Event", "Sending event: " + eventName);
    engine::Telemetry::RecordEvent(eventName, AttributesToJson(args));
}

void AnalyticsSdkController::SetConsent(bool consent) {
    engine::Telemetry::SetAdvertiserConsent(consent);
}

} // namespace MasterHarnvik::Analytics
