#pragma once

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/renderer.h"

namespace engine {

class Camera;

/// A point of a strip: where it passes, how wide it is there, and its colour.
struct StripPoint {
    Vector3 Position;
    float Width = 1;
    Color Tint = Color::White;
};

/// A renderer of flat shapes that turn towards each camera: particles, trails and lines. They are drawn through the
/// draw lists, with the renderer's first material, after the meshes and hidden by nearer ones. Nothing is built in a
/// frame that draws no picture.
class FacingRenderer : public Renderer {
    QUOR_TYPE(FacingRenderer);

public:
    Ref<Mesh> GetMesh() const final { return nullptr; }
    bool TryGetBounds(Bounds& bounds) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// While idle it has no shapes: it is neither tested for visibility nor asked for quadrilaterals.
    void SetIdle(bool idle);

    /// Adds the shapes as the camera sees them, in world space, four vertices to a quadrilateral.
    virtual void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) = 0;
    /// Widens the box by a sphere for each shape: its centre in world space, and its radius. False when there is none.
    virtual bool AddSpheres(Bounds& bounds) const = 0;
    /// Inline, since bounds are asked of every particle of every enabled system in each frame.
    static void AddSphere(Bounds& bounds, bool& first, Vector3 center, float radius) {
        const Vector3 reach(std::abs(radius));
        if (std::exchange(first, false)) {
            bounds = Bounds(center, reach * 2.0f);
        } else {
            bounds = Bounds::FromMinMax(glm::min(bounds.Min(), center - reach), glm::max(bounds.Max(), center + reach));
        }
    }

    /// A ribbon through the points, turned about its own line towards the camera, with u running along it.
    static void AddStrip(const Camera& camera, std::span<const StripPoint> points, std::vector<DrawVertex>& quads);
    /// A square of `size` facing the camera.
    static void AddBillboard(const Camera& camera, Vector3 center, float size, Color tint,
                             std::vector<DrawVertex>& quads);

private:
    static SlotList<FacingRenderer>& EnabledList();
    static void Collect(DrawQueue& queue);

    std::vector<DrawList> m_Lists;
    int32_t m_FacingSlot = -1;
    bool m_Enabled = false;
};

} // namespace engine
