#pragma once

#include "engine/base/ref.h"
#include "engine/device/system_info.h"

#include <string>

/// The device facts that each platform gives in its own way. An unknown text is empty, and an unknown number -1.
class IDeviceUtil : public virtual Object {
public:
    virtual int64_t GetInstallDateTime() = 0;
    virtual std::string GetGPUInfo() = 0;
    virtual void ShowRateUs() = 0;
    virtual std::string GetCountryCode() = 0;
    virtual int32_t GetBatteryPercent() = 0;
    virtual int32_t GetBatteryStatus() = 0;
    virtual float GetCPUTemp() = 0;
    virtual std::string GetTimezone() = 0;
    virtual std::string GetAdID() = 0;
};

/// The one place where the game asks about the device.
class DeviceUtil {
public:
    enum class BatteryStatus { None, Full, Charging, FullCharging };

    DeviceUtil() = delete;

    /// In milliseconds since 1970.
    static int64_t GetInstallDateTime() { return Util().GetInstallDateTime(); }
    static std::string GetGPU() { return Util().GetGPUInfo(); }
    /// Asks the store for its review prompt, and returns at once.
    static void ShowRateUs() { Util().ShowRateUs(); }
    static std::string GetCountryCode() { return Util().GetCountryCode(); }
    static std::string GetCountryCodeFromIP() { return GetCountryCode(); }
    static int32_t GetBatteryPercent() { return Util().GetBatteryPercent(); }
    static engine::BatteryStatus GetBatteryStatus() { return engine::SystemInfo::GetBatteryStatus(); }
    static float GetCPUTemp() { return Util().GetCPUTemp(); }
    static std::string GetTimezone() { return Util().GetTimezone(); }
    static std::string GetAdID() { return Util().GetAdID(); }

    static float GetScreenInches();
    static int32_t GetScreenWidth();
    static int32_t GetScreenHeight();

    static std::string GetCPUArchitecture();
    static std::string GetSystemOS() { return engine::SystemInfo::OperatingSystem(); }
    static std::string GetDeviceCPU() { return engine::SystemInfo::ProcessorType(); }
    static int32_t GetDeviceCPUCount() { return engine::SystemInfo::ProcessorCount(); }
    static int32_t GetDeviceCPUFrequency() { return engine::SystemInfo::ProcessorFrequencyMHz(); }
    static int32_t GetDeviceRam() { return engine::SystemInfo::SystemMemoryMB(); }
    /// The memory size again, which is what the analytics have always been sent under this name.
    static int32_t GetDeviceStorage() { return GetDeviceRam(); }

    /// The size of the heap. A full collection releases the destroyed objects, which inside a frame waits for its end.
    static int64_t GetGCTotalMemoryBytes(bool forceFullCollection);
    static int64_t GetGCTotalMemoryKB(bool forceFullCollection) {
        return GetGCTotalMemoryBytes(forceFullCollection) / 1024;
    }
    static int64_t GetGCTotalMemoryMB(bool forceFullCollection) {
        return GetGCTotalMemoryKB(forceFullCollection) / 1024;
    }

    static std::string GetGameTitle();
    static std::string GetUserPlatform();
    static std::string GetDeviceLanguage();
    /// The client does not know its public address.
    static std::string GetUserIP() { return {}; }
    static std::string GetUserDeviceID() { return engine::SystemInfo::DeviceUniqueIdentifier(); }
    static std::string GetDeviceModelID() { return engine::SystemInfo::DeviceModel(); }
    static std::string GetUserDeviceGPU();
    static std::string GetApplicationVersion();

private:
    static IDeviceUtil& Util();

    static inline constinit Ref<IDeviceUtil> s_Util;
};
