/*
 * Turns draw lists, lines and meshes into OpenGL ES draw calls. A draw binds its geometry and
 * textures, selects a shader variant with `Program::Use`, then writes the uniforms through
 * `Surface`, which resolves them from layered property blocks. GL keeps its state between calls,
 * so a draw sets the depth, culling and blending it depends on and does not trust what the last
 * one left. `Begin` has to come first: it selects the target and area and resets the stencil that
 * masks count in. Colours are premultiplied by alpha from the clear to the blend.
 */
#include "engine/gfx/gl/painter.h"

#include <limits>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/fingerprint.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/texture.h"

namespace engine::gl {
namespace {

// While a mask is drawn, texels with less alpha than this are discarded and leave the stencil
// alone, so the mask takes the shape of its picture and not of its quad.
constexpr float MaskAlphaCutoff = 0.5f;

/// Looks a property up in a renderer's overrides, then in the material, then among the global ones.
class Surface {
public:
    // The order of the blocks is their priority. `overrides` may be null, which `Find` skips. The
    // material and blocks are referred to, not copied, so a `Surface` must not outlive them.
    explicit Surface(const Material& material, const PropertyBlock* overrides = nullptr)
        : m_Material(material), m_Blocks{overrides, &material.Properties, &Material::Globals()} {}

    Ref<Texture> MainTexture() const { return Find(&PropertyBlock::Textures, Material::MainTextureProperty, {}); }

    /// Sets every uniform but those of lighting, with no clipping.
    void Apply(const Program& program, const Matrix4& toClip) const {
        const Color tint = Find(&PropertyBlock::Colors, Material::ColorProperty, Color{1, 1, 1, 1});
        // Both emission colours add up, so a material may set either one or both.
        const Color emission = Find(&PropertyBlock::Colors, Material::EmissionProperty, Color{0, 0, 0, 0}) +
                               Find(&PropertyBlock::Colors, Material::EmissionMapProperty, Color{0, 0, 0, 0});
        // Scale in x and y, offset in z and w: the fallback leaves the coordinates as they are.
        const Vector4 tiling = Find(&PropertyBlock::Vectors, Material::TilingProperty, Vector4{1, 1, 0, 0});
        constexpr float far = std::numeric_limits<float>::max();

        glUniformMatrix4fv(program.ToClip, 1, GL_FALSE, glm::value_ptr(toClip));
        glUniform4f(program.Tint, tint.r, tint.g, tint.b, tint.a);
        glUniform3f(program.Emission, emission.r, emission.g, emission.b);
        glUniform4f(program.Tiling, tiling.x, tiling.y, tiling.z, tiling.w);
        ApplyGreyscale(program);
        // A uniform keeps its value in the program from draw to draw, so the clip and cutoff of an
        // earlier batch must be undone here. `Prepare` narrows them again afterwards.
        glUniform4f(program.ClipRect, -far, -far, far, far);
        glUniform1f(program.AlphaCutoff, 0.0f);
        // A floor of 1 makes the result's alpha 1, so the blend below weighs the old pixel by 1 -
        // 1 = 0 and an opaque surface replaces it. With a floor of 0 the alpha stays as computed.
        glUniform1f(program.AlphaFloor, m_Material.Blend == BlendMode::Opaque ? 1.0f : 0.0f);
        const Vector4 blur = Find(&PropertyBlock::Vectors, Material::BlurStepProperty, Vector4{0});
        glUniform2f(program.BlurStep, blur.x, blur.y);
        glEnable(GL_BLEND);
        if (m_Material.Blend == BlendMode::Additive) {
            // Adds the colour but keeps the target's alpha, so a glow does not make a transparent
            // target more solid.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // The source is already multiplied by its alpha, hence GL_ONE. Half-transparent red
            // arrives as (0.5, 0, 0, 0.5) and over opaque white gives (1, 0.5, 0.5, 1).
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    /// Every value that `Apply` and `ApplyHitRim` read, so that a change to any of them shows.
    void AddTo(Fingerprint& print) const {
        print.Add(m_Material.Blend);
        print.Add(std::string_view(m_Material.Shader));
        print.Add(MainTexture().Get());
        for (const std::string_view name :
             {Material::ColorProperty, Material::EmissionProperty, Material::EmissionMapProperty,
              Material::HitInnerProperty, Material::HitOuterProperty, Material::GreyscaleTintProperty})
            print.Add(Find(&PropertyBlock::Colors, name, Color::Clear));
        for (const std::string_view name : {Material::HitFadeProperty, Material::DesaturateProperty,
                                            Material::GreyscaleAmountProperty, Material::BrightnessProperty})
            print.Add(Find(&PropertyBlock::Floats, name, 0.0f));
        print.Add(Find(&PropertyBlock::Vectors, Material::TilingProperty, Vector4{}));
        print.Add(Find(&PropertyBlock::Vectors, Material::BlurStepProperty, Vector4{}));
    }

    /// The flash of a hit, which only the lit shader shows.
    void ApplyHitRim(const Program& program) const {
        const Color inner = Find(&PropertyBlock::Colors, Material::HitInnerProperty, Color::Black);
        const Color outer = Find(&PropertyBlock::Colors, Material::HitOuterProperty, Color::Black);
        glUniform3f(program.HitInner, inner.r, inner.g, inner.b);
        glUniform3f(program.HitOuter, outer.r, outer.g, outer.b);
        // A fade of 0, the fallback, cancels the rim whatever its colours are.
        glUniform1f(program.HitFade, Find(&PropertyBlock::Floats, Material::HitFadeProperty, 0.0f));
    }

private:
    // The shader has one greyscale path for all materials. Without the greyscale shader the tint
    // comes out as (1, 1, 1, 1), which changes nothing, and just `Desaturate` has a say; with it,
    // the amount falls back to fully grey.
    void ApplyGreyscale(const Program& program) const {
        float amount = Find(&PropertyBlock::Floats, Material::DesaturateProperty, 0.0f);
        float brightness = 1.0f;
        Color tint = Color::White;
        if (m_Material.Shader == Material::GreyscaleShader) {
            amount = Find(&PropertyBlock::Floats, Material::GreyscaleAmountProperty, 1.0f);
            brightness = Find(&PropertyBlock::Floats, Material::BrightnessProperty, brightness);
            tint = Find(&PropertyBlock::Colors, Material::GreyscaleTintProperty, tint);
        }
        // The shader multiplies a premultiplied colour by this, so the colour channels must carry
        // the tint's alpha too. Brightness 2 with alpha 0.5 scales them by 1, while the alpha sent
        // stays 0.5, untouched by brightness.
        const Color scaled = tint * (brightness * tint.a);
        glUniform1f(program.Desaturate, amount);
        glUniform4f(program.GreyTint, scaled.r, scaled.g, scaled.b, tint.a);
    }

    // The first block that has the name wins with its whole value; nothing is merged across
    // blocks. `values` picks the map to search, so one function serves textures, colours, vectors
    // and floats.
    template <class T>
    T Find(OrderedMap<std::string, T> PropertyBlock::* values, std::string_view name, T fallback) const {
        for (const PropertyBlock* block : m_Blocks) {
            if (const T* value = block ? FindValue(block->*values, name) : nullptr) return *value;
        }
        return fallback;
    }

    const Material& m_Material;
    std::array<const PropertyBlock*, 3> m_Blocks;
};

void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

// Equal depth passes, so a surface drawn again in the same place still shows. The write mask also
// governs depth clears, which is why `ClearDepth` turns it back on.
void SetDepth(bool tested, bool written) {
    SetEnabled(GL_DEPTH_TEST, tested);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(written);
}

// Nested masks count in the stencil. A push at depth 0 raises matching pixels from 0 to 1, content
// at depth 1 draws where the stencil is 1, and a pop at depth 0 matches 1 and lowers it to 0
// again. Pushes and pops write no colour. Content at depth 0 needs no test.
void SetMask(MaskOp operation, int depth) {
    const bool colored = operation == MaskOp::None;
    glColorMask(colored, colored, colored, colored);
    SetEnabled(GL_STENCIL_TEST, !colored || depth > 0);
    glStencilFunc(GL_EQUAL, operation == MaskOp::Pop ? depth + 1 : depth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, colored ? GL_KEEP : operation == MaskOp::Push ? GL_INCR : GL_DECR);
}

void BindTexture(int unit, const Ref<Texture>& chosen) {
    // White leaves the tint as the sole colour of an untextured surface.
    Texture& texture = chosen ? *chosen : *Texture::White();
    // An upload binds to the active unit, which must not be one that is already set up.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    texture.Store().Bind(unit, texture.Wrap, texture.Filter);
}

// Sets up all that differs between batches. `Apply` resets the clip and the cutoff, so the batch's
// own values must follow it. The texture count must be at least 1, since `Program::Use` has no
// variant for 0.
void Prepare(const DrawBatch& batch, const Matrix4& toClip) {
    const DrawState& state = batch.State;
    const Surface surface(state.Surface ? *state.Surface : *Material::Default());
    for (int unit = 0; unit < batch.TextureCount; ++unit) {
        const Ref<Texture>& texture = batch.Textures[static_cast<size_t>(unit)];
        BindTexture(unit, texture.IsEmpty() ? surface.MainTexture() : texture);
    }

    const Program& program = Program::Use(batch.TextureCount, false);
    surface.Apply(program, toClip);
    // The shader compares this with the vertex position before `toClip`, so the rectangle is in
    // the list's own coordinates.
    if (const auto& clip = state.Clip)
        glUniform4f(program.ClipRect, clip->XMin(), clip->YMin(), clip->XMax(), clip->YMax());
    if (state.Mask != MaskOp::None) glUniform1f(program.AlphaCutoff, MaskAlphaCutoff);
    SetMask(state.Mask, state.MaskDepth);
}

// Sends three rows per bone and leaves out the fourth, (0, 0, 0, 1), which the shader puts back.
// GLM stores columns, so the rows come from the transpose. Bones past `MaxBones` are dropped; 64
// of them fill 192 vectors.
void ApplyBones(const Program& program, std::span<const Matrix4> bones) {
    static std::array<Vector4, Program::MaxBones * 3> rows;
    const size_t count = std::min(bones.size(), static_cast<size_t>(Program::MaxBones));
    for (size_t i = 0; i < count; ++i) {
        const Matrix4 transposed = glm::transpose(bones[i]);
        rows[i * 3] = transposed[0];
        rows[i * 3 + 1] = transposed[1];
        rows[i * 3 + 2] = transposed[2];
    }
    glUniform4fv(program.Bones, static_cast<GLsizei>(count * 3), glm::value_ptr(rows[0]));
}

void ApplyLighting(const Program& program, const Matrix4& toWorld, const Lighting& lighting) {
    glUniformMatrix4fv(program.ToWorld, 1, GL_FALSE, glm::value_ptr(toWorld));
    glUniform3fv(program.AmbientSky, 1, glm::value_ptr(lighting.AmbientSky));
    glUniform3fv(program.AmbientEquator, 1, glm::value_ptr(lighting.AmbientEquator));
    glUniform3fv(program.AmbientGround, 1, glm::value_ptr(lighting.AmbientGround));
    // The full arrays go out on each call, so no light of the previous mesh lingers. An entry with
    // a black colour adds nothing.
    glUniform4fv(program.LightPlaces, Program::MaxLights, glm::value_ptr(lighting.Places[0]));
    glUniform3fv(program.LightColors, Program::MaxLights, glm::value_ptr(lighting.Colors[0]));
    glUniform4fv(program.Viewer, 1, glm::value_ptr(lighting.Viewer));
}

} // namespace

std::string Painter::DeviceName() {
    // GL returns null when no context is current, and the name is then empty.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

void Painter::Begin(const TextureStore& target, const Rect& area) {
    // Rounds before the conversion, which would cut 99.99 down to 99.
    const glm::ivec4 box(glm::round(Vector4(area.x, area.y, area.width, area.height)));
    target.BindAsTarget();
    glViewport(box.x, box.y, box.z, box.w);
    glScissor(box.x, box.y, box.z, box.w);
    // Clears ignore the viewport but obey the scissor, so this keeps them inside the area.
    glEnable(GL_SCISSOR_TEST);
    // Turns colour writes back on for the clears that follow. The stencil then starts at 0, the
    // depth outside any mask.
    SetMask(MaskOp::None, 0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void Painter::ClearColor(Color color) {
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Painter::ClearDepth() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Uploads the whole list once and draws its batches as ranges of the same index buffer. Depth is
// not written, so batches cover each other in list order.
void Painter::Draw(const DrawList& list, const Matrix4& toClip, bool depthTested) {
    if (list.IsEmpty()) return;
    m_Stream.Upload(list.Vertices(), list.Indices());
    SetDepth(depthTested, false);
    glDisable(GL_CULL_FACE);
    for (const DrawBatch& batch : list.Batches()) {
        Prepare(batch, toClip);
        DrawTriangles(batch.FirstIndex, batch.IndexCount);
        // Drawing a mesh or lines leaves the mask state alone, so a push must not leave colour
        // writes off behind it.
        SetMask(MaskOp::None, 0);
    }
}

// Takes two vertices per line, without indices; GL ignores an odd last one. The white texture lets
// the vertex colours show.
void Painter::DrawLines(std::span<const DrawVertex> ends, const Matrix4& toClip) {
    if (ends.empty()) return;
    m_Stream.Upload(ends, {});
    SetDepth(true, false);
    BindTexture(0, nullptr);
    Surface(*Material::Default()).Apply(Program::Use(1, false), toClip);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(ends.size()));
    ++Stats.DrawCalls;
}

void Painter::AddSurfaceTo(Fingerprint& print, const Material& material, const PropertyBlock* overrides) {
    Surface(material, overrides).AddTo(print);
}

void Painter::Draw(Mesh& mesh, int subMesh, const Material& material, const PropertyBlock& overrides,
                   const Matrix4& toWorld, const Matrix4& worldToClip, const Lighting& lighting) {
    // Taken before anything here can throw, so a failed draw does not hand its bones or lightmap
    // to the next mesh.
    const std::span<const Matrix4> bones = std::exchange(Skin, {});
    Ref<Texture> lightmap = std::exchange(Lightmap, nullptr);
    if (!mesh.HasUv2()) lightmap = nullptr;
    const Surface surface(material, &overrides);
    BindTexture(0, surface.MainTexture());
    const bool lit = material.Shader == Material::LitShader;
    const Program& program = Program::Use(1, lit, !bones.empty() && mesh.IsSkinned());
    if (!bones.empty() && mesh.IsSkinned()) ApplyBones(program, bones);
    surface.Apply(program, worldToClip * toWorld);
    if (lit) {
        ApplyLighting(program, toWorld, lighting);
        surface.ApplyHitRim(program);
        glUniform1f(program.UseLightmap, lightmap ? 1.0f : 0.0f);
        if (lightmap) {
            BindTexture(Program::LightmapUnit, lightmap);
            glUniform4fv(program.LightmapScaleOffset, 1, glm::value_ptr(LightmapScaleOffset));
            glActiveTexture(GL_TEXTURE0);
        }
    }

    // Transparent surfaces are tested against depth but do not write it, so they hide nothing that
    // is drawn after them.
    SetDepth(true, material.Blend == BlendMode::Opaque);
    glEnable(GL_CULL_FACE);
    // A mirroring transform, such as a scale of (-1, 1, 1) with determinant -1, reverses the
    // winding on screen. Without the switch, culling would remove the front faces.
    const bool mirrored = glm::determinant(toWorld) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);

    // Sub-meshes lie back to back in one index buffer: after sizes 6 and 12, sub-mesh 2 starts at
    // index 18.
    size_t firstIndex = 0;
    for (int i = 0; i < subMesh; ++i) firstIndex += At(mesh.SubMeshes(), i).size();
    mesh.Store().Bind();
    DrawTriangles(firstIndex, At(mesh.SubMeshes(), subMesh).size());
}

// Draws from the vertex array that is bound, so the caller binds its geometry first. GL takes the
// start as a byte offset: index 18 becomes 72.
void Painter::DrawTriangles(size_t firstIndex, size_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)));
    ++Stats.DrawCalls;
    Stats.Triangles += static_cast<int>(count / 3);
}

} // namespace engine::gl
