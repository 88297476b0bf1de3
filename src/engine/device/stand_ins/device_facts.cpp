#include "engine/base/numeric.h"
#include "engine/device/stand_ins/plugins.h"
#include "engine/device/system_info.h"
#include "engine/gfx/graphics.h"

#include <chrono>
#include <filesystem>

namespace engine {

namespace {

/// When the program file was written, in milliseconds since 1970.
int64_t InstallTime() {
    using namespace std::chrono;
    std::error_code error;
    const auto written = std::filesystem::last_write_time("/proc/self/exe", error);
    return error ? -1 : duration_cast<milliseconds>(file_clock::to_sys(written).time_since_epoch()).count();
}

std::vector<std::string> GpuInfo() {
    const std::string name = Graphics::DeviceName();
    return name.empty() ? std::vector<std::string>() : std::vector{name};
}

int32_t BatteryPercent() {
    const float level = SystemInfo::BatteryLevel();
    return level < 0 ? -1 : RoundToInt(level * 100);
}

} // namespace

JavaObject MakeDeviceFactsHelper() {
    const auto helper = std::make_shared<JavaInstance>("ca.harnvik.harnvikandroidutil.Main");
    helper->Define("GetInstallDT", [](const JavaArguments&) { return InstallTime(); });
    helper->Define("GetGPUInfo", [](const JavaArguments&) { return GpuInfo(); });
    helper->Define("GetCountryCode", [](const JavaArguments&) { return SystemInfo::CountryCode(); });
    helper->Define("GetBatteryPercent", [](const JavaArguments&) { return BatteryPercent(); });
    helper->Define("GetBatteryStatus",
                   [](const JavaArguments&) { return static_cast<int32_t>(SystemInfo::GetBatteryStatus()); });
    helper->Define("GetTimeZone", [](const JavaArguments&) { return SystemInfo::TimeZone(); });
    return helper;
}

JavaObject MakeAdvertisingIdClient() {
    const auto info = std::make_shared<JavaInstance>("AdvertisingIdClient.Info");
    info->DefineGetter("isLimitAdTrackingEnabled", true);
    info->DefineGetter("getId", nullptr);
    const auto client = std::make_shared<JavaInstance>("AdvertisingIdClient");
    client->DefineGetter("getAdvertisingIdInfo", JavaObject(info));
    return client;
}

} // namespace engine
