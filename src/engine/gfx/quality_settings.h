#pragma once

#include "engine/scene/asset.h"

namespace engine {

/// The settings of drawing that the game adjusts while it runs.
class RenderPipelineSettings : public Asset {
    QUOR_TYPE(RenderPipelineSettings);

public:
    bool SupportsMainLightShadows = true;
    float ShadowDistance = 10.0f;
};

/// How much the device is asked to draw.
class QualitySettings {
public:
    /// Below this level of detail, lit materials take only directional lights.
    static constexpr int FullShaderLod = 200;

    static int MaximumShaderLod();
    static void SetMaximumShaderLod(int lod);

    /// Level 0 has shadows and level 1 has none; any other throws `OutOfRangeException`.
    static int Level();
    static void SetLevel(int level);

    /// The settings in force: those of the level, unless others were set since it was selected.
    static const Ref<RenderPipelineSettings>& Pipeline();
    static void SetPipeline(Ref<RenderPipelineSettings> settings);

    /// Refreshes of the display per frame; with 0 the target frame rate sets the pace.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    /// Updates a second for all dynamic bones; negative leaves each its own rate.
    static float BoneUpdateRateOverride();
    static void SetBoneUpdateRateOverride(float rate);
};

} // namespace engine
