#pragma once

#include <array>
#include <cstring>

#include "engine/base/lanes.h"
#include "engine/base/math.h"

namespace engine {

/// A box as the visibility test takes it: its centre and extents each in lanes, the last lane of each free. A box
/// made where it is tested is handed over in two whole registers' worth, written and read as such, rather than in six
/// floats that a test reads back in other pieces.
struct BoxLanes {
    Float4 Center;
    Float4 Extents;

    static BoxLanes Of(const Bounds& bounds) { return {Lanes(bounds.Center), Lanes(bounds.Extents)}; }
    Bounds ToBounds() const {
        Bounds bounds;
        bounds.Center = ToVector3(Center);
        bounds.Extents = ToVector3(Extents);
        return bounds;
    }
    /// `Bounds::FromMinMax`, lane by lane.
    static BoxLanes FromMinMax(Float4 min, Float4 max) {
        return {(min + max) * Splat(0.5f), (max - min) * Splat(0.5f)};
    }
};

/// The space that a view takes in, as six planes whose normals point inwards.
struct Frustum {
    /// From a matrix that leads from world space to GL's clip space.
    static Frustum FromMatrix(const Matrix4& worldToClip);

    /// True when some of the box may lie inside. A box that only reaches past a corner can pass, as culling allows.
    /// Inline, as the visibility test asks it of every renderer in every frame; all planes are tested without a
    /// branch, four to a group of lanes, each lane with the plane's own sums in their order.
    [[gnu::always_inline]] bool Overlaps(const BoxLanes& box) const {
        const Float4 cx = __builtin_shufflevector(box.Center, box.Center, 0, 0, 0, 0);
        const Float4 cy = __builtin_shufflevector(box.Center, box.Center, 1, 1, 1, 1);
        const Float4 cz = __builtin_shufflevector(box.Center, box.Center, 2, 2, 2, 2);
        const Float4 ex = __builtin_shufflevector(box.Extents, box.Extents, 0, 0, 0, 0);
        const Float4 ey = __builtin_shufflevector(box.Extents, box.Extents, 1, 1, 1, 1);
        const Float4 ez = __builtin_shufflevector(box.Extents, box.Extents, 2, 2, 2, 2);
        Mask4 outside{};
        for (size_t group = 0; group < Lanes / 4; ++group) {
            // How far the box reaches back from the plane, negated: the sums of negated parts are the negated sums.
            const Float4 back = Group(m_BackX, group) * ex + Group(m_BackY, group) * ey + Group(m_BackZ, group) * ez;
            const Float4 distance = Group(m_NormalX, group) * cx + Group(m_NormalY, group) * cy +
                                    Group(m_NormalZ, group) * cz + Group(m_Distance, group);
            outside |= distance < back;
        }
        const Mask4 either = outside | __builtin_shufflevector(outside, outside, 2, 3, 0, 1);
        return (either[0] | either[1]) == 0;
    }
    bool Overlaps(const Bounds& bounds) const { return Overlaps(BoxLanes::Of(bounds)); }

    /// Left, right, bottom, top, near, far.
    std::array<Plane, 6> Planes;

private:
    /// The planes laid out by part, and two more that hold every box. The back is the planes' normals with each part
    /// made negative: a box's reach away from a plane is their dot product with its extents.
    static constexpr size_t Lanes = 8;
    static Float4 Group(const std::array<float, Lanes>& part, size_t group) {
        Float4 lanes;
        std::memcpy(&lanes, part.data() + group * 4, sizeof(lanes));
        return lanes;
    }
    alignas(32) std::array<float, Lanes> m_NormalX{};
    alignas(32) std::array<float, Lanes> m_NormalY{};
    alignas(32) std::array<float, Lanes> m_NormalZ{};
    alignas(32) std::array<float, Lanes> m_Distance{};
    alignas(32) std::array<float, Lanes> m_BackX{};
    alignas(32) std::array<float, Lanes> m_BackY{};
    alignas(32) std::array<float, Lanes> m_BackZ{};
};

/// The box around a box of local space, placed by a matrix given by its columns. Inline, as the visibility test
/// places a box for most renderers in every frame.
[[gnu::always_inline]] inline BoxLanes PlaceBox(Float4 column0, Float4 column1, Float4 column2, Float4 column3,
                                                const BoxLanes& local) {
    // glm's steps, with the columns worked on as lanes: the centre is (m0 x + m1 y) + (m2 z + m3), and the extents
    // the columns' magnitudes summed from zero in the order of the axes. A placement's matrix leaves w at 1, and the
    // division by it can go.
    const Float4 c = local.Center;
    // One operation a statement, as in glm, so that no product is fused with a sum where the other is not.
    const Float4 x = column0 * __builtin_shufflevector(c, c, 0, 0, 0, 0);
    const Float4 y = column1 * __builtin_shufflevector(c, c, 1, 1, 1, 1);
    const Float4 z = column2 * __builtin_shufflevector(c, c, 2, 2, 2, 2);
    const Float4 w = column3 * Splat(1);
    const Float4 near = x + y;
    const Float4 far = z + w;
    const Float4 placed = near + far;
    const Float4 e = local.Extents;
    const Float4 reachX = Abs(column0) * __builtin_shufflevector(e, e, 0, 0, 0, 0);
    const Float4 reachY = Abs(column1) * __builtin_shufflevector(e, e, 1, 1, 1, 1);
    const Float4 reachZ = Abs(column2) * __builtin_shufflevector(e, e, 2, 2, 2, 2);
    Float4 extents = Splat(0) + reachX;
    extents += reachY;
    extents += reachZ;
    if (placed[3] == 1) [[likely]]
        return {placed, extents};
    // glm's division by w, for a matrix that projects.
    const Vector4 column[4] = {{column0[0], column0[1], column0[2], column0[3]},
                               {column1[0], column1[1], column1[2], column1[3]},
                               {column2[0], column2[1], column2[2], column2[3]},
                               {column3[0], column3[1], column3[2], column3[3]}};
    const Matrix4 matrix(column[0], column[1], column[2], column[3]);
    return {Lanes(MultiplyPoint(matrix, ToVector3(c))), extents};
}

/// The same for a matrix and plain bounds.
[[gnu::always_inline]] inline BoxLanes PlaceBox(const Matrix4& matrix, const Bounds& local) {
    // A matrix just built often has its last column written in pieces (a place, then w): read one float at a time,
    // which the compiler must not merge, it comes straight from those writes instead of waiting for them to land.
    const volatile float* place = &matrix[3].x;
    const Float4 column3{place[0], place[1], place[2], place[3]};
    return PlaceBox(Lanes(matrix[0]), Lanes(matrix[1]), Lanes(matrix[2]), column3, BoxLanes::Of(local));
}

/// `PlaceBox` as plain bounds.
Bounds TransformBounds(const Matrix4& matrix, const Bounds& local);

} // namespace engine
