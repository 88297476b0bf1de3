/*
 * Holds the quality settings in variables of this file, one set for the whole process, behind
 * static getters and setters. The pipeline settings are made on demand: selecting a level drops
 * them, and the next call of `Pipeline` makes new ones to suit it.
 */
#include "engine/gfx/quality_settings.h"

#include <algorithm>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

constexpr int LevelWithShadows = 0;
constexpr int LevelWithoutShadows = 1;

int s_MaximumShaderLod = QualitySettings::FullShaderLod;
int s_Level = LevelWithShadows;
int s_VSyncCount = 0;
Ref<RenderPipelineSettings> s_Pipeline;
float s_BoneUpdateRateOverride = -1;

} // namespace

int QualitySettings::MaximumShaderLod() {
    return s_MaximumShaderLod;
}

void QualitySettings::SetMaximumShaderLod(int lod) {
    s_MaximumShaderLod = lod;
}

int QualitySettings::Level() {
    return s_Level;
}

void QualitySettings::SetLevel(int level) {
    // An unknown level throws before anything changes.
    if (level != LevelWithShadows && level != LevelWithoutShadows) {
        throw OutOfRangeException(fmt::format("There is no quality level {}", level));
    }
    s_Level = level;
    // This also drops settings given through `SetPipeline`, even when the level stays the same.
    s_Pipeline = nullptr;
}

const Ref<RenderPipelineSettings>& QualitySettings::Pipeline() {
    // Setting a null pipeline leads here as well, and so brings back the level's own settings.
    if (!s_Pipeline) {
        s_Pipeline = New<RenderPipelineSettings>();
        s_Pipeline->SupportsMainLightShadows = s_Level == LevelWithShadows;
    }
    return s_Pipeline;
}

void QualitySettings::SetPipeline(Ref<RenderPipelineSettings> settings) {
    s_Pipeline = std::move(settings);
}

int QualitySettings::VSyncCount() {
    return s_VSyncCount;
}

void QualitySettings::SetVSyncCount(int count) {
    // A negative count becomes 0.
    s_VSyncCount = std::max(count, 0);
}

float QualitySettings::BoneUpdateRateOverride() {
    return s_BoneUpdateRateOverride;
}

void QualitySettings::SetBoneUpdateRateOverride(float rate) {
    s_BoneUpdateRateOverride = rate;
}

} // namespace engine

QUOR_REGISTER(engine::RenderPipelineSettings) {
    QUOR_FIELDS(SupportsMainLightShadows, ShadowDistance);
}
