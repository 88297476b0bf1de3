/*
 * Keeps a list of enabled renderers that have something to show, and turns their shapes into
 * quadrilaterals for each camera. Enabling, disabling and idling move a renderer in and out of the
 * list. The draw queue's collecting event then calls one static function, which asks each listed
 * renderer for its shapes and queues them. The strip and billboard helpers do the geometry for
 * derived classes, writing vertices in world space.
 */
#include "engine/fx/facing_renderer.h"

#include "engine/base/containers.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

/// Where the camera looks from, as seen from a point: towards its position, or along its axis when orthographic.
Vector3 TowardsCamera(const Camera& camera, Vector3 point) {
    const Ref<Transform>& view = camera.GetTransform();
    // In an orthographic view all lines of sight are parallel, so the point does not matter.
    // Otherwise the direction differs from point to point.
    return camera.Orthographic ? -view->Forward() : Normalized(view->Position() - point);
}

} // namespace

SlotList<FacingRenderer>& FacingRenderer::EnabledList() {
    // Each renderer stores its own place in the list, where a negative slot means that it is not
    // listed. The list is never destroyed, so renderers that go away during exit can still leave
    // it.
    static auto& enabled =
        *new SlotList<FacingRenderer>([](FacingRenderer& renderer) -> int32_t& { return renderer.m_FacingSlot; });
    return enabled;
}

void FacingRenderer::OnEnable() {
    Renderer::OnEnable();
    static bool joined = false;
    // One subscription serves all renderers; a second would collect each of them twice.
    if (!std::exchange(joined, true)) DrawQueue::Collecting() += &FacingRenderer::Collect;
    m_Enabled = true;
    // A renderer made idle while disabled stays out until it is told otherwise.
    if (!ShowsNothing()) EnabledList().Add(*this);
}

void FacingRenderer::OnDisable() {
    m_Enabled = false;
    EnabledList().Remove(*this);
    Renderer::OnDisable();
}

// The idle state is noted even while disabled, for enabling to read later. The list changes just
// for an enabled renderer, and the slot test keeps repeated calls from adding it twice.
void FacingRenderer::SetIdle(bool idle) {
    SetShowsNothing(idle);
    if (!m_Enabled) return;
    if (idle) {
        EnabledList().Remove(*this);
    } else if (m_FacingSlot < 0) {
        EnabledList().Add(*this);
    }
}

void FacingRenderer::Collect(DrawQueue& queue) {
    // Static to keep its capacity from frame to frame, so this function must not run on two
    // threads at once or call itself.
    static std::vector<DrawVertex> quads;
    // A renderer that learns that it has nothing to show leaves the list while it is walked.
    static std::vector<FacingRenderer*> renderers;
    if (EnabledList().Empty()) return;
    const std::vector<Ref<Camera>> cameras = Camera::All();
    renderers.clear();
    for (const Ref<FacingRenderer>& renderer : EnabledList().Items()) renderers.push_back(renderer.Get());
    for (FacingRenderer* renderer : renderers) {
        // It left the list after the copy was made, for instance because an earlier renderer's
        // work made it idle.
        if (renderer->m_FacingSlot < 0) continue;
        const int layer = renderer->GetSceneObject()->Layer();
        // One list for each camera, since shapes turned towards one camera would be wrong for
        // another.
        renderer->m_Lists.resize(cameras.size());
        const DrawState state{.Surface = renderer->SharedMaterial()};
        for (size_t i = 0; i < cameras.size(); ++i) {
            if (!cameras[i]->Sees(layer)) continue;
            quads.clear();
            renderer->BuildQuads(*cameras[i], quads);
            DrawList& list = renderer->m_Lists[i];
            // Cleared before the test for empty, so shapes of an earlier frame do not linger.
            list.Clear();
            if (quads.empty()) continue;
            list.AddQuads(state, nullptr, quads);
            // The identity matrix, because the vertices are in world space already.
            queue.AddToWorld(list, Matrix4(1.0f), layer, cameras[i].Get());
        }
    }
}

bool FacingRenderer::TryGetBounds(Bounds& bounds) const {
    bounds = {};
    return AddSpheres(bounds);
}

void FacingRenderer::AddStrip(const Camera& camera, std::span<const StripPoint> points,
                              std::vector<DrawVertex>& quads) {
    // One point has no direction. Otherwise n points give n - 1 quadrilaterals, so 3 points add 8
    // vertices.
    if (points.size() < 2) return;
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1].Position, points[i].Position);
    // When all points coincide there is nothing to draw, and u below would divide by zero.
    if (length <= 0) return;

    // The side of each point is square to the strip's direction there and to the view, so neighbours share an edge.
    const auto side = [&](size_t i) {
        // An inner point takes its direction from both neighbours, which smooths the bend. The
        // clamped indices leave an end point with its single neighbour.
        const Vector3 ahead = points[std::min(i + 1, points.size() - 1)].Position;
        const Vector3 behind = points[i == 0 ? 0 : i - 1].Position;
        const Vector3 along = ahead - behind;
        return Normalized(Cross(along, TowardsCamera(camera, points[i].Position))) * (points[i].Width / 2);
    };
    float travelled = 0;
    Vector3 sideFrom = side(0);
    for (size_t i = 1; i < points.size(); ++i) {
        const StripPoint& from = points[i - 1];
        const StripPoint& to = points[i];
        const Vector3 sideTo = side(i);
        // u follows distance and not the point's index: points at 0, 1 and 4 along a line get 0,
        // 0.25 and 1, so a texture is not stretched by uneven spacing.
        const float u0 = travelled / length;
        travelled += Distance(from.Position, to.Position);
        const float u1 = travelled / length;
        quads.push_back({.Position = from.Position - sideFrom, .Uv = {u0, 0}, .Tint = from.Tint});
        quads.push_back({.Position = from.Position + sideFrom, .Uv = {u0, 1}, .Tint = from.Tint});
        quads.push_back({.Position = to.Position + sideTo, .Uv = {u1, 1}, .Tint = to.Tint});
        quads.push_back({.Position = to.Position - sideTo, .Uv = {u1, 0}, .Tint = to.Tint});
        // The next quadrilateral starts on the very edge where this one ended, which leaves no
        // gap.
        sideFrom = sideTo;
    }
}

void FacingRenderer::AddBillboard(const Camera& camera, Vector3 center, float size, Color tint,
                                  std::vector<DrawVertex>& quads) {
    const Ref<Transform>& view = camera.GetTransform();
    // Uses the camera's own axes, so the square lies parallel to the picture plane and is not
    // tilted towards the camera's position. A size of 2 reaches 1 to each side of the centre.
    const Vector3 right = view->Right() * (size / 2);
    const Vector3 up = view->Up() * (size / 2);
    const Color32 color = tint;
    quads.push_back({.Position = center - right - up, .Uv = {0, 0}, .Tint = color});
    quads.push_back({.Position = center - right + up, .Uv = {0, 1}, .Tint = color});
    quads.push_back({.Position = center + right + up, .Uv = {1, 1}, .Tint = color});
    quads.push_back({.Position = center + right - up, .Uv = {1, 0}, .Tint = color});
}

} // namespace engine

QUOR_REGISTER(engine::FacingRenderer) {
    // The class has pure virtual methods, so it cannot be created by itself.
    type.Abstract();
}
