/*
 * Gathers facts about a Linux machine from small system files, environment variables and library
 * calls, asking afresh each time. The helpers in the unnamed namespace turn a missing source into
 * an empty string or 0, and the public functions build on that to pick a fallback. Language,
 * country and locale all start from one locale name, and both battery functions share one search
 * for the battery.
 */
#include "engine/device/system_info.h"

#include <fstream>
#include <thread>

#include <malloc.h>
#include <openssl/sha.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fmt/ranges.h>

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#endif

namespace engine::SystemInfo {

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, since the failed read leaves the line
// untouched.
std::string FirstLine(const fs::path& path) {
    std::string line;
    std::getline(std::ifstream(path), line);
    return line;
}

/// The value in a file of "key: value" or "key=value" lines.
std::string ValueOf(const fs::path& path, std::string_view key) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // The first line with this prefix wins, so for a file that repeats a block per processor
        // the answer is the first processor's.
        if (!line.starts_with(key)) continue;
        // For PRETTY_NAME="Arch Linux" the key ends at 11, the value begins at 13 and its last
        // character is at 22, so 10 characters are kept. A key with nothing after it gives an
        // empty string.
        const size_t begin = line.find_first_not_of(" \t:=\"", key.size());
        return begin == line.npos ? "" : line.substr(begin, line.find_last_not_of(" \"") + 1 - begin);
    }
    return {};
}

// Text that does not begin with a number, empty text included, gives 0.
float Number(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// An unset variable reads as empty, because a string must not be built from a null pointer.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Zeroed first, so the fields are empty strings should the call fail.
utsname Kernel() {
    utsname kernel{};
    uname(&kernel);
    return kernel;
}

/// As in "en_CA", without the encoding.
std::string LocaleName() {
    // The order is that of the C library: LC_ALL overrides the category, and LANG is the last
    // resort.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string name = Variable(variable);
        // "en_CA.UTF-8" and "en_CA@euro" both become "en_CA". "C.UTF-8" becomes "C" and so counts
        // as English, with no country.
        name = name.substr(0, name.find_first_of(".@"));
        if (!name.empty()) return name == "C" || name == "POSIX" ? "en" : name;
    }
    return "en";
}

// Reads one attribute of the first battery that powers the machine itself. Supplies with the scope
// "Device" belong to accessories such as a wireless mouse. A missing folder sets the error code
// and gives no entries, so the result is empty.
std::string BatteryFact(const char* name) {
    std::error_code ignored;
    for (const auto& supply : fs::directory_iterator("/sys/class/power_supply", ignored)) {
        const bool isAccessory = FirstLine(supply.path() / "scope") == "Device";
        if (FirstLine(supply.path() / "type") == "Battery" && !isAccessory) return FirstLine(supply.path() / name);
    }
    return {};
}

} // namespace

std::string DeviceModel() {
    const std::string product = FirstLine("/sys/class/dmi/id/product_name");
    return product.empty() ? std::string(Kernel().machine) + " PC" : product;
}

std::string DeviceName() {
    return Kernel().nodename;
}

std::string DeviceUniqueIdentifier() {
    const std::string machine = FirstLine("/etc/machine-id");
    // The prefix makes the digest differ from a plain hash of the machine id, and changing it
    // would change the identifier of each machine. Without a machine id the host name is used, so
    // renaming such a host changes the result.
    const std::string seed = "quor:" + (machine.empty() ? DeviceName() : machine);
    std::array<uint8_t, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), digest.data());
    // Half of the 32-byte digest, at two hexadecimal digits a byte, gives 32 characters.
    return fmt::format("{:02x}", fmt::join(std::span(digest).first(16), ""));
}

std::string OperatingSystem() {
    const utsname kernel = Kernel();
    const std::string distribution = ValueOf("/etc/os-release", "PRETTY_NAME");
    return fmt::format("{} {}{}{}", kernel.sysname, kernel.release, distribution.empty() ? "" : " / ", distribution);
}

std::string ProcessorType() {
    const std::string model = ValueOf("/proc/cpuinfo", "model name");
    const std::string machine = Kernel().machine;
    // Some processors, ARM ones among them, have no "model name" line; the kernel's name for the
    // architecture then stands in.
    if (!model.empty()) return model;
    return machine == "aarch64" ? "ARM64" : machine;
}

// Counts hardware threads rather than cores, and is 0 where the library cannot tell.
int ProcessorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

int ProcessorFrequencyMHz() {
    const float kilohertz = Number(FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    // The first source is in kilohertz, so 3600000 becomes 3600. The fallback is in megahertz
    // already and is not divided.
    return static_cast<int>(kilohertz > 0 ? kilohertz / 1000 : Number(ValueOf("/proc/cpuinfo", "cpu MHz")));
}

float ProcessorTemperatureCelsius() {
    // The kernel gives thousandths of a degree: 45500 becomes 45.5.
    return Number(FirstLine("/sys/class/thermal/thermal_zone0/temp")) / 1000;
}

int SystemMemoryMB() {
    // The product is taken before the shift: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) >> 20);
}

int64_t ProcessUsedBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0;
    int64_t residentPages = 0;
    // The fields count pages, and the total is read just to reach the resident count behind it.
    if (!(statm >> totalPages >> residentPages)) return 0;
    return residentPages * sysconf(_SC_PAGESIZE);
}

int64_t HeapBytes() {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    // The sanitizers replace the allocator, so the C library's own counters would miss these
    // allocations.
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const auto heap = mallinfo2();
    // Large blocks are mapped outside the arenas and counted apart, hence the sum.
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
}

SystemLanguage Language() {
    using enum SystemLanguage;
    static constexpr std::pair<std::string_view, SystemLanguage> ByCode[] = {
        {"ar", Arabic},     {"cs", Czech},     {"da", Danish},     {"de", German},    {"el", Greek},
        {"en", English},    {"es", Spanish},   {"fi", Finnish},    {"fr", French},    {"he", Hebrew},
        {"hi", Hindi},      {"hu", Hungarian}, {"id", Indonesian}, {"it", Italian},   {"ja", Japanese},
        {"ko", Korean},     {"nb", Norwegian}, {"nl", Dutch},      {"nn", Norwegian}, {"pl", Polish},
        {"pt", Portuguese}, {"ro", Romanian},  {"ru", Russian},    {"sv", Swedish},   {"th", Thai},
        {"tr", Turkish},    {"uk", Ukrainian}, {"vi", Vietnamese}};
    const std::string code = LanguageCode();
    // The script of Chinese depends on the country: "zh_TW" is traditional, while "zh_CN" or a
    // bare "zh" is simplified.
    if (code == "zh") {
        const std::string country = CountryCode();
        return country == "TW" || country == "HK" || country == "MO" ? ChineseTraditional : ChineseSimplified;
    }
    for (const auto& [known, language] : ByCode) {
        if (known == code) return language;
    }
    return Unknown;
}

std::string LanguageCode() {
    const std::string locale = LocaleName();
    // With no underscore the search gives npos, and the whole name is the language.
    return locale.substr(0, locale.find('_'));
}

std::string CountryCode() {
    const std::string locale = LocaleName();
    const size_t separator = locale.find('_');
    return separator == locale.npos ? "" : locale.substr(separator + 1);
}

std::string TimeZone() {
    constexpr std::string_view Folder = "zoneinfo/";
    std::string zone = Variable("TZ");
    // POSIX lets the value start with a colon, as in ":Europe/London".
    if (zone.starts_with(':')) zone.erase(0, 1);
    std::error_code ignored;
    if (zone.empty() || zone.starts_with('/')) {
        // The local time file is usually a link into the zone folder, so its target names the
        // zone: "/usr/share/zoneinfo/Europe/London" is cut at 11 + 9 = 20. A plain copy of a zone
        // file has no such folder in its path and gives "UTC".
        const std::string file = fs::weakly_canonical(zone.empty() ? "/etc/localtime" : zone, ignored);
        const size_t folder = file.find(Folder);
        zone = folder == file.npos ? "UTC" : file.substr(folder + Folder.size());
    }
    return zone;
}

float BatteryLevel() {
    const std::string percent = BatteryFact("capacity");
    // A capacity of "87" becomes 0.87. The test for empty text keeps a missing battery apart from
    // a flat one.
    return percent.empty() ? -1 : Number(percent) / 100;
}

BatteryStatus GetBatteryStatus() {
    const std::string status = BatteryFact("status");
    if (status == "Charging") return BatteryStatus::Charging;
    if (status == "Discharging") return BatteryStatus::Discharging;
    if (status == "Not charging") return BatteryStatus::NotCharging;
    return status == "Full" ? BatteryStatus::Full : BatteryStatus::Unknown;
}

} // namespace engine::SystemInfo
