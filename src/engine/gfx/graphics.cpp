/*
 * Turns the scene's cameras, renderers and draw lists into painter calls through one shared
 * compositor, to which the public methods at the end forward. A frame collects the draw lists into
 * a queue, paints the cameras that have a target texture, then those of the screen, then the
 * overlays, into a picture that can be read back or presented. Each camera's meshes are culled and
 * sorted just before they are drawn. A fingerprint of the frame's inputs, with a revision counter
 * for texture and mesh contents, decides whether painting can be skipped.
 */
#include "engine/gfx/graphics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/base/fingerprint.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/debug_lines.h"
#include "engine/gfx/frustum.h"
#include "engine/gfx/gl/context.h"
#include "engine/gfx/gl/painter.h"
#include "engine/gfx/image_effect.h"
#include "engine/gfx/light.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

/// How far an overlay's vertices may lie off the screen's plane, as those of a turning card do.
constexpr float OverlayDepth = 100000.0f;

// Copied from the painter only at the end of PaintScreen, so a lone camera draw or a blit between
// frames does not show here, and a skipped frame leaves the counts of the last painted one.
DrawStats s_Stats;

/// One sub-mesh as one camera sees it.
struct MeshDraw {
    const Renderer* Source;
    Mesh* Shape;
    int SubMesh;
    const Material* Surface;
    float Distance;

    /// Blended surfaces go from back to front, opaque ones the other way.
    std::tuple<int, float> Order() const {
        // The smaller value goes first: the queue decides, then the distance. At distances 3 and 8
        // in one queue, opaque surfaces sort as 3, 8, so that near ones can hide far ones early;
        // blended ones sort as -8, -3, so that the far one is already there to blend over.
        return {Surface->RenderQueue(), Surface->Blend == BlendMode::Opaque ? Distance : -Distance};
    }
};

gl::Lighting LightingOf(const Renderer& renderer, const Camera& camera) {
    const auto rgb = [](const Color& color) { return Vector3(color.r, color.g, color.b); };
    const bool takesPoints = QualitySettings::MaximumShaderLod() >= QualitySettings::FullShaderLod;
    const AmbientLight& ambient = Light::Ambient();
    const bool flat = ambient.Mode == AmbientMode::Flat;
    const Ref<Transform>& view = camera.GetTransform();
    // Flat ambient light repeats the sky's colour in all three places, so one mix of the three
    // serves both modes. The viewer's w tells its kind: 1 for a position, 0 for a direction, since
    // an orthographic camera looks the same way at every point.
    gl::Lighting lighting{
        .AmbientSky = rgb(ambient.Sky),
        .AmbientEquator = rgb(flat ? ambient.Sky : ambient.Equator),
        .AmbientGround = rgb(flat ? ambient.Sky : ambient.Ground),
        .Viewer = camera.Orthographic ? Vector4(-view->Forward(), 0.0f) : Vector4(view->Position(), 1.0f)};
    size_t count = 0;
    for (const Ref<Light>& light : Light::All()) {
        const bool isPoint = light->Kind == LightType::Point;
        if (!light->Reaches(renderer.GetSceneObject()->Layer())) continue;
        // A point light's range goes into w, where 0 marks a directional light, so a range of 0
        // must not get through.
        if (isPoint && (!takesPoints || light->Range <= 0)) continue;
        lighting.Places[count] = isPoint ? Vector4(light->GetTransform()->Position(), light->Range)
                                         : Vector4(-light->GetTransform()->Forward(), 0.0f);
        lighting.Colors[count] = rgb(light->Tint) * light->Intensity;
        // Places has a fixed size. Once it is full, the remaining lights are left out, so those
        // earlier in Light::All() win.
        if (++count == lighting.Places.size()) break;
    }
    return lighting;
}

/// Counts the changes to textures and meshes, which the draw lists do not show.
constinit uint64_t s_ContentRevision = 0;

/// Turns the scene into the painter's calls. Its lists are members so that a frame allocates none of them.
class Compositor {
public:
    static Compositor& Instance() {
        static Compositor instance;
        return instance;
    }

    void DrawScreen() {
        CollectLists();
        PaintScreen();
        // Forgets the fingerprint, so that the next DrawScreenIfChanged paints whatever it finds.
        m_LastPrint.reset();
    }

    bool DrawScreenIfChanged() {
        CollectLists();
        const std::optional<uint64_t> print = FingerprintScreen();
        // Two empty optionals compare equal, so the test that there is a print must come first, or
        // two frames in a row that cannot be fingerprinted would count as unchanged.
        if (print && print == m_LastPrint && s_ContentRevision == m_LastRevision) return false;
        PaintScreen();
        m_LastPrint = print;
        // A texture that is first decoded while it is drawn is in this picture already.
        m_LastRevision = s_ContentRevision;
        return true;
    }

    void PaintScreen() {
        m_Painter.Stats = {};
        // A copy, so that an effect which enables or disables a camera while it runs does not
        // upset the loops below. Cameras with a target texture go first, so that whatever shows
        // such a texture on the screen gets this frame's content.
        const std::vector<Ref<Camera>> cameras = Camera::All();
        for (const Ref<Camera>& camera : cameras) {
            if (camera->TargetTexture) DrawCamera(*camera);
        }
        BeginScreen();
        m_Painter.ClearColor(Color::Black);
        m_Painter.ClearDepth();
        for (const Ref<Camera>& camera : cameras) {
            if (!camera->TargetTexture) DrawCamera(*camera);
        }
        DrawOverlays();
        s_Stats = m_Painter.Stats;
    }

    void CollectLists() {
        m_Queue.Clear();
        DrawQueue::Collecting()(m_Queue);
        DrawQueue::Finishing()(m_Queue);
    }

    void DrawCamera(const Camera& camera) {
        const Rect area = camera.PixelArea();
        if (area.width < 1 || area.height < 1) return;
        gl::TextureStore& target = camera.TargetTexture ? camera.TargetTexture->Store() : Picture();
        CollectEffects(camera);
        if (m_Effects.empty()) return DrawCameraInto(camera, target, area);

        // The effects pass the picture on from texture to texture; the last one is laid over the camera's area.
        Ref<RenderTexture> source = EffectTexture(0, area.Size());
        Ref<RenderTexture> destination = EffectTexture(1, area.Size());
        DrawCameraInto(camera, source->Store(), Rect({}, area.Size()));
        // Goes through a copy, because an effect may render another camera, which refills
        // m_Effects. The swap makes each effect's output the next one's input, so after the loop
        // `source` holds the final picture, however many effects ran. Only the local references
        // trade places, not the entries of m_EffectTextures.
        for (const Ref<IImageEffect>& effect : std::vector(m_Effects)) {
            m_Painter.Begin(destination->Store(), Rect({}, destination->Size()));
            m_Painter.ClearColor(Color::Clear);
            effect->OnRenderImage(*source, *destination);
            std::swap(source, destination);
        }
        m_Painter.Begin(target, area);
        DrawTexture(*source, nullptr);
    }

    /// Draws a texture over the whole of the present area.
    void DrawTexture(Texture& texture, const Ref<Material>& material) {
        m_Blit.Clear();
        // With the identity matrix these are clip coordinates: a corner at (-1, -1) and a size of
        // 2 by 2 cover the present area from edge to edge, and the second rectangle takes the
        // whole texture.
        m_Blit.AddRect({.Surface = material}, Ref<Texture>(&texture), Rect(-1, -1, 2, 2), Rect(0, 0, 1, 1),
                       Color::White);
        m_Painter.Draw(m_Blit, Matrix4(1.0f), false);
    }

    void Blit(Texture& source, RenderTexture& destination, const Ref<Material>& material) {
        m_Painter.Begin(destination.Store(), Rect({}, destination.Size()));
        m_Painter.ClearColor(Color::Clear);
        DrawTexture(source, material);
    }

    void DrawCameraInto(const Camera& camera, gl::TextureStore& target, const Rect& area) {
        m_Painter.Begin(target, area);
        if (camera.Clear == CameraClear::SolidColor) m_Painter.ClearColor(camera.BackgroundColor);
        if (camera.Clear != CameraClear::Nothing) m_Painter.ClearDepth();

        const Matrix4 worldToClip = camera.Projection() * camera.WorldToCamera();
        DrawMeshes(camera, worldToClip);
        for (const DrawQueue::Entry& entry : m_Queue.Entries()) {
            // An entry meant for one camera is shown by that camera whatever its layer; the layer
            // counts only for entries with no camera set.
            const bool seen = entry.OnlyCamera ? entry.OnlyCamera == &camera : camera.Sees(entry.Layer);
            if (seen && !entry.IsOverlay) m_Painter.Draw(*entry.List, worldToClip * entry.Placement, true);
        }
        if (DebugLines::IsVisible() && Camera::Main() == &camera) DrawDebugLines(worldToClip);
    }

    /// What the screen shows.
    gl::TextureStore& Picture() {
        // Made anew when the screen's size changes. The new texture holds no picture yet, but the
        // size is part of the fingerprint, so the next DrawScreenIfChanged paints one.
        if (!m_Picture || m_Picture->Width() != Screen::Width() || m_Picture->Height() != Screen::Height()) {
            m_Picture =
                std::make_unique<gl::TextureStore>(Screen::Width(), Screen::Height(), gl::TextureStore::Use::Target);
        }
        return *m_Picture;
    }

private:
    void CollectEffects(const Camera& camera) {
        m_Effects.clear();
        camera.GetComponents(m_Effects);
        std::erase_if(m_Effects, [](const Ref<IImageEffect>& effect) {
            // A cast sideways, from the effect interface to the behaviour that the same object may
            // also be. An effect that is no behaviour stays in the list.
            const auto* behaviour = dynamic_cast<const Behaviour*>(effect.Get());
            return behaviour && !behaviour->IsActiveAndEnabled();
        });
    }

    /// All that the picture is drawn from, or nothing when it cannot be told, as when an image effect runs.
    std::optional<uint64_t> FingerprintScreen() {
        Fingerprint print;
        print.Add(Screen::Size());
        for (const DrawQueue::Entry& entry : m_Queue.Entries()) {
            AddList(print, *entry.List);
            print.Add(entry.Placement);
            print.Add(entry.IsOverlay);
            print.Add(entry.Layer);
            print.Add(entry.OnlyCamera);
        }
        if (DebugLines::IsVisible()) return std::nullopt;
        for (const Ref<Camera>& camera : Camera::All()) {
            CollectEffects(*camera);
            // An effect's code can draw from anything, which no fingerprint taken here could
            // cover, so a single active effect on one camera has the screen painted every time.
            if (!m_Effects.empty()) return std::nullopt;
            print.Add(camera.Get());
            // Target textures and meshes go in by address, so new pixels or vertices behind the
            // same address leave the print as it was; s_ContentRevision covers those.
            print.Add(camera->TargetTexture.Get());
            print.Add(camera->PixelArea());
            print.Add(camera->Clear);
            print.Add(camera->BackgroundColor);
            print.Add(camera->CullingMask);
            print.Add(camera->Projection());
            print.Add(camera->WorldToCamera());
            CollectMeshes(*camera);
            for (const MeshDraw& draw : m_Meshes) {
                print.Add(draw.Source);
                print.Add(draw.Shape);
                print.Add(draw.SubMesh);
                gl::Painter::AddSurfaceTo(print, *draw.Surface, &draw.Source->Overrides);
                print.Add(draw.Source->GetTransform()->LocalToWorld());
                print.Add(LightingOf(*draw.Source, *camera));
                if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(draw.Source))
                    print.Add(skinned->SkinningPalette());
            }
        }
        return print.Value();
    }

    static void AddList(Fingerprint& print, const DrawList& list) {
        print.Add(std::span(list.Vertices()));
        print.Add(std::span(list.Indices()));
        for (const DrawBatch& batch : list.Batches()) {
            if (batch.State.Surface) gl::Painter::AddSurfaceTo(print, *batch.State.Surface);
            // Adds whether there is a clip as well as its value, since a missing clip is hashed as
            // Rect() and would otherwise match a clip of just that value.
            print.Add(batch.State.Clip.has_value());
            print.Add(batch.State.Clip.value_or(Rect()));
            print.Add(batch.State.Mask);
            print.Add(batch.State.MaskDepth);
            for (int i = 0; i < batch.TextureCount; ++i) print.Add(batch.Textures.at(i).Get());
            print.Add(batch.FirstIndex);
            print.Add(batch.IndexCount);
        }
    }

    Ref<RenderTexture> EffectTexture(size_t index, Vector2 size) {
        Ref<RenderTexture>& texture = m_EffectTextures[index];
        const Vector2Int pixels(glm::round(size));
        if (!texture || texture->Width() != pixels.x || texture->Height() != pixels.y) {
            texture = New<RenderTexture>(pixels.x, pixels.y);
        }
        return texture;
    }

    void BeginScreen() { m_Painter.Begin(Picture(), Rect({}, Screen::Size())); }

    void DrawOverlays() {
        BeginScreen();
        const Vector2 size = Screen::Size();
        // Maps pixels to clip space with the origin at the lower left: on a screen of 800 by 600,
        // (0, 0) goes to (-1, -1) and (400, 300) to (0, 0).
        const Matrix4 screenToClip = glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -OverlayDepth, OverlayDepth);
        for (const DrawQueue::Entry& entry : m_Queue.Entries()) {
            if (entry.IsOverlay) m_Painter.Draw(*entry.List, screenToClip * entry.Placement, false);
        }
    }

    /// The renderer's first material when it is a sheet of indexed cells.
    static const Material* IndexedSheetOf(const std::vector<Ref<Material>>& materials) {
        const Material* first = materials.empty() ? nullptr : materials.front().Get();
        return first && first->GetFloat(Material::IndexedSheetProperty) != 0 ? first : nullptr;
    }

    static int CellOf(const Renderer& renderer, const Material& sheet) {
        const float* set = FindValue(renderer.Overrides.Floats, Material::IndexProperty);
        // The renderer's own value wins over the sheet's. Rounding takes the nearest cell, so
        // 2.9999 gives 3 where a plain cast would give 2.
        return static_cast<int>(std::lround(set ? *set : sheet.GetFloat(Material::IndexProperty)));
    }

    void CollectMeshes(const Camera& camera) {
        m_Meshes.clear();
        const Matrix4 worldToCamera = camera.WorldToCamera();
        const Frustum view = Frustum::FromMatrix(camera.Projection() * worldToCamera);
        for (const Ref<Renderer>& renderer : Renderer::All()) {
            const Ref<Mesh> mesh = renderer->GetMesh();
            Bounds bounds;
            if (!mesh || renderer->ShadowsOnly || !camera.Sees(renderer->GetSceneObject()->Layer())) continue;
            if (!renderer->TryGetBounds(bounds) || !view.Overlaps(bounds)) continue;
            const float distance = MultiplyPoint(worldToCamera, renderer->GetTransform()->Position()).z;
            const std::vector<Ref<Material>>& materials = renderer->SharedMaterials();
            if (const Material* sheet = IndexedSheetOf(materials)) {
                const int cell = CellOf(*renderer, *sheet);
                // A cell outside the mesh draws nothing, and the `continue` below keeps such a
                // renderer from having all its sub-meshes drawn instead. With 4 sub-meshes, cells
                // 0 to 3 are drawn.
                if (cell >= 0 && cell < mesh->SubMeshCount())
                    m_Meshes.push_back({renderer.Get(), mesh.Get(), cell, sheet, distance});
                continue;
            }
            for (int slot = 0; slot < std::min(mesh->SubMeshCount(), CountOf(materials)); ++slot) {
                const Ref<Material>& material = At(materials, slot);
                if (material) m_Meshes.push_back({renderer.Get(), mesh.Get(), slot, material.Get(), distance});
            }
        }
        // The sub-meshes of one renderer share one distance, so ties are common; a stable sort
        // keeps them in slot order.
        std::ranges::stable_sort(m_Meshes, {}, &MeshDraw::Order);
    }

    void DrawMeshes(const Camera& camera, const Matrix4& worldToClip) {
        CollectMeshes(camera);
        for (const MeshDraw& draw : m_Meshes) {
            if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(draw.Source))
                m_Painter.Skin = skinned->SkinningPalette();
            const std::vector<LightmapData>& lightmaps = Lightmaps::All();
            const int index = draw.Source->LightmapIndex;
            // An index outside the list, or an entry without a colour map, sets no lightmap. The
            // test for a negative index comes first, since the cast would turn -1 into a huge one.
            if (index >= 0 && index < CountOf(lightmaps) && lightmaps[static_cast<size_t>(index)].LightmapColor) {
                m_Painter.Lightmap = lightmaps[static_cast<size_t>(index)].LightmapColor;
                m_Painter.LightmapScaleOffset = draw.Source->LightmapScaleOffset;
            }
            m_Painter.Draw(*draw.Shape, draw.SubMesh, *draw.Surface, draw.Source->Overrides,
                           draw.Source->GetTransform()->LocalToWorld(), worldToClip, LightingOf(*draw.Source, camera));
        }
    }

    void DrawDebugLines(const Matrix4& worldToClip) {
        m_LineEnds.clear();
        for (const DebugLines::Line& line : DebugLines::Current()) {
            m_LineEnds.push_back({.Position = line.From, .Tint = line.Tint});
            m_LineEnds.push_back({.Position = line.To, .Tint = line.Tint});
        }
        m_Painter.DrawLines(m_LineEnds, worldToClip);
    }

    gl::Painter m_Painter;
    std::unique_ptr<gl::TextureStore> m_Picture;
    std::vector<Ref<IImageEffect>> m_Effects;
    std::array<Ref<RenderTexture>, 2> m_EffectTextures;
    DrawList m_Blit;
    DrawQueue m_Queue;
    std::vector<MeshDraw> m_Meshes;
    std::vector<DrawVertex> m_LineEnds;
    std::optional<uint64_t> m_LastPrint;
    uint64_t m_LastRevision = 0;
};

} // namespace

void Graphics::Render() {
    Compositor::Instance().DrawScreen();
}

bool Graphics::RenderIfChanged() {
    return Compositor::Instance().DrawScreenIfChanged();
}

void Graphics::NoteContentChanged() {
    ++s_ContentRevision;
}

void Graphics::Render(const Camera& camera) {
    // The camera's target keeps its address while its pixels change, so the revision must move for
    // the next RenderIfChanged to notice.
    NoteContentChanged();
    Compositor::Instance().CollectLists();
    Compositor::Instance().DrawCamera(camera);
}

Bitmap Graphics::Capture() {
    Render();
    Bitmap picture = Compositor::Instance().Picture().Read();
    // A display shows the picture over black, whatever alpha the cameras cleared it to.
    for (Color32& pixel : picture.Pixels()) {
        // The product scales the alpha too, so WithAlpha puts it back to full. A red of 200 with
        // an alpha of 51 becomes 200 * 0.2 = 40. Opaque pixels would come out the same and are
        // passed over.
        if (pixel.a != 255) pixel = (pixel.ToColor() * pixel.ToColor().a).WithAlpha(1.0f);
    }
    return picture;
}

void Graphics::Blit(Texture& source, RenderTexture& destination, const Ref<Material>& material) {
    NoteContentChanged();
    Compositor::Instance().Blit(source, destination, material);
}

// Paints nothing of the scene, so after a skipped frame the same picture can be shown again.
void Graphics::Present(int width, int height) {
    Compositor::Instance().Picture().StretchToWindow(width, height);
}

const DrawStats& Graphics::Stats() {
    return s_Stats;
}

std::string Graphics::DeviceName() {
    return gl::HasContext() ? gl::Painter::DeviceName() : "";
}

} // namespace engine
