#pragma once

#include <cstdint>

namespace engine::gl {

enum class Attribute { Position, Uv, Tint, Normal, TextureSlot, Uv2, BoneIndices, BoneWeights };

/// The one shader, compiled for a number of textures and with or without lighting. The members are its uniforms.
struct Program {
    static constexpr int MaxLights = 4;
    /// Three rows of a matrix each: the weakest GPU we serve has 256 vectors for all uniforms of a vertex.
    static constexpr int MaxBones = 64;
    /// The texture unit of the lightmap, past those of the draw lists.
    static constexpr int LightmapUnit = 4;

    /// Compiles it on first use, and makes it the current one.
    /// A skinned one moves each vertex by the bones in `Bones`.
    static const Program& Use(int textureCount, bool lit, bool skinned = false);

    uint32_t Name = 0;
    int ToClip = -1;
    int ToWorld = -1;
    int Bones = -1;
    int Tint = -1;
    int Emission = -1;
    int Tiling = -1;
    int Desaturate = -1;
    int GreyTint = -1;
    int ClipRect = -1;
    int AlphaCutoff = -1;
    int AlphaFloor = -1;
    int AmbientSky = -1;
    int AmbientEquator = -1;
    int AmbientGround = -1;
    int LightPlaces = -1;
    int LightColors = -1;
    int Viewer = -1;
    int HitInner = -1;
    int HitOuter = -1;
    int HitFade = -1;
    int BlurStep = -1;
    int UseLightmap = -1;
    int LightmapScaleOffset = -1;
};

} // namespace engine::gl
