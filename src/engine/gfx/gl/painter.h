#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/gl/program.h"
#include "engine/gfx/gl/stores.h"
#include "engine/gfx/graphics.h"

namespace engine {
class Fingerprint;
class Mesh;
class Texture;
struct PropertyBlock;
} // namespace engine

namespace engine::gl {

/// The lights on one mesh, and where it is seen from, in the form that the shader takes.
struct Lighting {
    Vector3 AmbientSky;
    Vector3 AmbientEquator;
    Vector3 AmbientGround;
    /// The camera's position with w = 1, or the direction towards an orthographic one with w = 0.
    Vector4 Viewer{0, 0, -1, 0};
    std::array<Vector4, Program::MaxLights> Places{};
    std::array<Vector3, Program::MaxLights> Colors{};
};

/// Issues the draw calls. It knows nothing of scenes or cameras.
class Painter {
public:
    static std::string DeviceName();
    /// Adds what a surface looks like when drawn to a fingerprint of the picture.
    static void AddSurfaceTo(Fingerprint& print, const Material& material, const PropertyBlock* overrides = nullptr);

    /// Directs what follows into an area of a target.
    void Begin(const TextureStore& target, const Rect& area);
    void ClearColor(Color color);
    void ClearDepth();

    void Draw(const DrawList& list, const Matrix4& toClip, bool depthTested);
    /// Joins each pair of vertices.
    void DrawLines(std::span<const DrawVertex> ends, const Matrix4& toClip);
    void Draw(Mesh& mesh, int subMesh, const Material& material, const PropertyBlock& overrides, const Matrix4& toWorld,
              const Matrix4& worldToClip, const Lighting& lighting);

    DrawStats Stats;
    /// The skinning matrices of the next mesh that `Draw` draws, at most `Program::MaxBones`; none for a rigid mesh.
    /// `Draw` forgets them.
    std::span<const Matrix4> Skin;
    /// The baked light of the next lit mesh that `Draw` draws, and where its second coordinates lie on it; `Draw`
    /// forgets it. Only a mesh with second coordinates shows it.
    Ref<Texture> Lightmap;
    Vector4 LightmapScaleOffset{1, 1, 0, 0};

private:
    void DrawTriangles(size_t firstIndex, size_t count);

    GeometryStore m_Stream;
};

} // namespace engine::gl
