/*
 * Answers questions about the device from the engine's screen, graphics and system values, and
 * creates the platform's own helper for the rest.
 */
#include "platform/device/device_util.h"

#include "core/game_util.h"
#include "engine/base/strings.h"
#include "engine/base/version.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/scene/frame_loop.h"
#include "engine/text/localizer.h"
#include "platform/device/android_device_util.h"

using engine::Screen;

float DeviceUtil::GetScreenInches() {
    // The diagonal in pixels over the density: 1080 x 1920 is about 2203 pixels, which at 440 dpi
    // gives about 5 inches. An unknown density of 0 gives 0 instead of a division by zero.
    return Screen::Dpi() == 0 ? 0 : glm::length(Screen::Size()) / Screen::Dpi();
}

int32_t DeviceUtil::GetScreenWidth() {
    return Screen::Width();
}

int32_t DeviceUtil::GetScreenHeight() {
    return Screen::Height();
}

std::string DeviceUtil::GetCPUArchitecture() {
    // Pointer size is that of the running build, so a 32-bit build on a 64-bit ARM chip reports
    // "ARM".
    constexpr bool Is64Bit = sizeof(void*) == 8;
    if (engine::ContainsIgnoreCase(GetDeviceCPU(), "ARM")) return Is64Bit ? "ARM64" : "ARM";
    return Is64Bit ? "x86_64" : "x86";
}

int64_t DeviceUtil::GetGCTotalMemoryBytes(bool forceFullCollection) {
    if (forceFullCollection) engine::FrameLoop::RequestRelease();
    return engine::SystemInfo::HeapBytes();
}

std::string DeviceUtil::GetGameTitle() {
    return "Quor";
}

std::string DeviceUtil::GetUserPlatform() {
    return GameUtil::IsAndroidBuild() ? "Android" : "IOS";
}

std::string DeviceUtil::GetDeviceLanguage() {
    return engine::Localizer::DeviceLanguage();
}

std::string DeviceUtil::GetUserDeviceGPU() {
    return engine::Graphics::DeviceName();
}

std::string DeviceUtil::GetApplicationVersion() {
    return engine::ApplicationVersion;
}

IDeviceUtil& DeviceUtil::Util() {
    // Created at the first question and then kept for later ones.
    if (!s_Util) s_Util = New<AndroidDeviceUtil>();
    return *s_Util;
}
