/*
 * Formats durations, byte sizes and vertex counts as short strings, and switches graphics between
 * greyscale and their default material. The SetGreyscale overloads lead into one another: the
 * object overload visits its graphics, the bool overload turns the flag into an amount, and the
 * float overload sets the material.
 */
#include "ui/util/core_ui_util.h"

#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/gfx/material.h"
#include "engine/ui/graphics/graphic.h"

using engine::Material;

namespace Core::UIUtil {

std::string SecondsToString(float seconds) {
    // The comparisons are strict, so exactly 86400 seconds read "24h 0m" and exactly 3600 read
    // "60m 0s".
    if (seconds > 86400) return SecondsToStringDays(seconds);
    if (seconds > 3600) return SecondsToStringHours(seconds);
    return seconds > 60 ? SecondsToStringMinutes(seconds) : SecondsToStringSeconds(seconds);
}

std::string SecondsToStringDays(float seconds) {
    // Whole hours are split by 24, and the rest is dropped: 90000 seconds are 25 hours, "1d 1h".
    const int hours = engine::FloorToInt(seconds) / 3600;
    return Format("{0}d {1}h", hours / 24, hours % 24);
}

std::string SecondsToStringHours(float seconds) {
    const int minutes = engine::FloorToInt(seconds) / 60;
    return Format("{0}h {1}m", minutes / 60, minutes % 60);
}

std::string SecondsToStringMinutes(float seconds) {
    const int whole = engine::FloorToInt(seconds);
    return Format("{0}m {1}s", whole / 60, whole % 60);
}

std::string SecondsToStringSeconds(float seconds) {
    return Format("{0}s", engine::FloorToInt(seconds));
}

std::string BytesToString(uint64_t bytes) {
    const double kilobytes = static_cast<double>(bytes) / 1024;
    const double megabytes = kilobytes / 1024;
    // The limit is 524288 bytes. Just below it the result is still in whole kilobytes, and 512000
    // bytes give "500KB".
    if (megabytes < 0.5) return Format("{0}KB", engine::RoundToInt(static_cast<float>(kilobytes)));
    return Format("{0:F1}MB", megabytes);
}

std::string BytesToMB(uint64_t bytes) {
    return Format("{0:F2}", static_cast<double>(bytes) / (1024 * 1024));
}

int64_t MbToBytes(float megabytes) {
    // Multiplying by 1024 changes just the exponent of a float, so 1.5 becomes exactly 1572864
    // before the conversion.
    return engine::ToInt64(megabytes * 1024 * 1024);
}

std::string VertsToString(int32_t count) {
    return count < 1000 ? engine::ToString(count) : Format("{0:F1}k", count / 1000.0);
}

Ref<Material> GetGreyscaleMat() {
    const auto material = New<Material>();
    material->Shader = Material::GreyscaleShader;
    material->SetFloat(Material::GreyscaleAmountProperty, 1);
    material->SetFloat(Material::BrightnessProperty, 1);
    material->SetColor(Material::GreyscaleTintProperty, Color::White);
    return material;
}

void SetGreyscale(engine::Graphic& graphic, float amount, float brightness, const Color& tint) {
    // Brightness and tint have no effect here, since they live in the material that is removed.
    if (amount <= Util::EPSILON) {
        graphic.SetMaterial(nullptr);
        return;
    }
    const Ref<Material> material = GetGreyscaleMat();
    material->SetFloat(Material::GreyscaleAmountProperty, amount);
    material->SetFloat(Material::BrightnessProperty, brightness);
    // Without a tint the white set by GetGreyscaleMat stays.
    if (tint != Color::Clear) material->SetColor(Material::GreyscaleTintProperty, tint);
    graphic.SetMaterial(material);
}

void SetGreyscale(engine::Graphic& graphic, bool grey, float brightness, const Color& tint) {
    // The float literals select the overload above. With bool values this would call itself.
    SetGreyscale(graphic, grey ? 1.0f : 0.0f, brightness, tint);
}

void SetGreyscale(engine::SceneObject& sceneObject, bool grey, float brightness, const Color& tint) {
    for (const auto& graphic : sceneObject.GetComponentsInChildren<engine::Graphic>())
        SetGreyscale(*graphic, grey, brightness, tint);
}

} // namespace Core::UIUtil
