/*
 * Answers questions about the device through a Java helper class, and reaches the advertising id
 * and the store's review popup without it. The helper is looked up once, on construction, and its
 * absence turns the answers that depend on it into fallback values. The review runs as a routine
 * that reports only to the log.
 */
#include "platform/device/android_device_util.h"

#include "core/tasks/task_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"

using engine::JavaObject;
namespace Log = engine::Log;

namespace {

JavaObject FindHelper() {
    // An app without the helper class gets an empty object here, so construction still succeeds.
    try {
        return JavaObject::Class("ca.harnvik.harnvikandroidutil.Main");
    } catch (const engine::JavaException&) {
        return {};
    }
}

} // namespace

AndroidDeviceUtil::AndroidDeviceUtil() : m_JavaInterface(FindHelper()) {}

// Calls a helper method that takes the current activity as its one argument. The fallback is for a
// missing helper: -1 for the numbers, the empty text for the country.
template <class T>
T AndroidDeviceUtil::AskHelper(const std::string& method, T fallback) const {
    return m_JavaInterface ? m_JavaInterface.Call<T>(method, JavaObject::CurrentActivity()) : fallback;
}

int64_t AndroidDeviceUtil::GetInstallDateTime() {
    return AskHelper<int64_t>("GetInstallDT", -1);
}

std::string AndroidDeviceUtil::GetGPUInfo() {
    if (!m_JavaInterface) return {};
    for (const std::string& entry : m_JavaInterface.Call<std::vector<std::string>>("GetGPUInfo")) {
        Log::Info("[AndroidDeviceUtil] cpu info " + entry);
    }
    return {};
}

void AndroidDeviceUtil::ShowRateUs() {
    // The caller gets no result: the popup comes later, if at all.
    Core::TaskManager::Instance()->StartRoutine(RequestReview());
}

std::string AndroidDeviceUtil::GetCountryCode() {
    return AskHelper<std::string>("GetCountryCode", "");
}

int32_t AndroidDeviceUtil::GetBatteryPercent() {
    return AskHelper("GetBatteryPercent", -1);
}

int32_t AndroidDeviceUtil::GetBatteryStatus() {
    return AskHelper("GetBatteryStatus", -1);
}

std::string AndroidDeviceUtil::GetTimezone() {
    // This method takes no activity, so it cannot go through AskHelper and checks for the helper
    // itself.
    return m_JavaInterface ? m_JavaInterface.Call<std::string>("GetTimeZone") : "";
}

std::string AndroidDeviceUtil::GetAdID() {
    try {
        const auto client = JavaObject::Class("com.google.android.gms.ads.identifier.AdvertisingIdClient");
        const auto info = client.Call<JavaObject>("getAdvertisingIdInfo", JavaObject::CurrentActivity());
        // A player who limits ad tracking gives the empty text, which callers cannot tell from a
        // failed lookup.
        return info.Call<bool>("isLimitAdTrackingEnabled") ? "" : info.Call<std::string>("getId");
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return {};
    }
}

Routine AndroidDeviceUtil::RequestReview() {
    // The manager is created on first use and kept for later requests.
    if (!m_ReviewManager) m_ReviewManager = engine::StoreReview::Current();
    const auto request = m_ReviewManager->RequestReviewFlow();
    // The launch below needs the finished request, so the two steps cannot run side by side.
    co_await request;
    if (!request->Error.empty()) {
        Log::Error(Format("[AndroidDeviceUtil] error requesting review {0}", request->Error));
        co_return;
    }

    Log::Info("[AndroidDeviceUtil] showing rate us screen");
    const auto launch = m_ReviewManager->LaunchReviewFlow(*request);
    co_await launch;
    Log::Info("[AndroidDeviceUtil] finished showing rate us screen");
    // No error means only that the flow ended. The store does not tell whether the player left a
    // review or even saw the popup.
    if (!launch->Error.empty()) Log::Error(Format("[AndroidDeviceUtil] error showing review popup {0}", launch->Error));
}
