#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

/// The numbers are reported to servers, so new languages go at the end.
enum class SystemLanguage {
    Unknown,
    English,
    Arabic,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

/// Facts of this machine, read at each call. A fact that the machine does not give is empty or 0 unless stated.
namespace SystemInfo {

/// The maker's product name, or else the kind of machine, as in "x86_64 PC".
std::string DeviceModel();
std::string DeviceName();
/// Stable for this machine, and a one-way digest, so it reveals no identifier that other programs use.
std::string DeviceUniqueIdentifier();
std::string OperatingSystem();

std::string ProcessorType();
int ProcessorCount();
int ProcessorFrequencyMHz();
float ProcessorTemperatureCelsius();
int SystemMemoryMB();
/// What this process has allocated and not freed.
int64_t HeapBytes();
/// The memory of this process that is resident now; 0 where the system does not tell.
int64_t ProcessUsedBytes();

/// From the locale variables of the environment; English in the plain "C" locale.
SystemLanguage Language();
/// As in "en" and "CA".
std::string LanguageCode();
std::string CountryCode();
/// As in "Europe/London"; "UTC" when none is set.
std::string TimeZone();

/// From 0 to 1, or -1 with no battery.
float BatteryLevel();
BatteryStatus GetBatteryStatus();

} // namespace SystemInfo

} // namespace engine
