#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

/// An item for a texel tree: a square of `Size()` texels, a power of two to fit.
class ITexelData : public virtual Object {
public:
    virtual int32_t Size() const = 0;
};

/// One square of an atlas in a quadtree that packs square items: it holds one item of exactly its size, or is cut into
/// four quarters. Use it as `Texel<T>`.
class TexelBase : public virtual Object {
public:
    /// The corners of the quarters, counter-clockwise from the origin.
    static constexpr std::array<glm::ivec2, 4> CHILD_POSITIONS{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

    /// Throws `ArgumentException` for a size that is no power of two.
    TexelBase(int32_t size, int32_t depth, uint64_t mask, glm::ivec2 parentPosition, Vector2 parentNormalizedPosition,
              glm::ivec2 localPosition);

    bool IsLeaf() const { return !m_HasChildren; }
    uint64_t Mask() const { return m_Mask; }
    int32_t Size() const { return m_Size; }
    int32_t Depth() const { return m_Depth; }
    glm::ivec2 Position() const { return m_Position; }
    Vector2 NormalizedPosition() const { return m_NormalizedPosition; }
    Vector4 UVScaleOffset() const {
        return {m_NormalizedSize, m_NormalizedSize, m_NormalizedPosition.x, m_NormalizedPosition.y};
    }
    const Ref<ITexelData>& GetData() const { return m_Data; }

    /// Created when missing.
    Ref<TexelBase> GetOrCreateChild(int index);
    /// The first free node of the item's size, depth first; false when there is none.
    bool TryInsert(const Ref<ITexelData>& data, Ref<TexelBase>& texel);
    /// The nodes that hold an item, depth first.
    void GetAllData(std::vector<Ref<TexelBase>>& nodes) const;
    std::string DebugString() const;
    /// The `digits` lowest bits, lowest first, with a '-' after every group.
    static std::string ToBinary(uint64_t n, int digits, int digitsGroupSize);

protected:
    /// Builds the quarters down to `recursiveDepth`.
    void Prebuild(int32_t recursiveDepth);
    virtual Ref<TexelBase> MakeChild(int index) const = 0;
    uint64_t ChildMask(int index) const { return m_Mask | (uint64_t{1} << ((index + 4 * m_Depth) % 64)); }

private:
    void AppendDebug(std::string& text) const;

    std::array<Ref<TexelBase>, 4> m_Children;
    bool m_HasChildren = false;
    uint64_t m_Mask = 0;
    Ref<ITexelData> m_Data;
    int32_t m_Size = 1;
    float m_NormalizedSize = 1;
    int32_t m_Depth = 0;
    glm::ivec2 m_LocalPosition{0};
    glm::ivec2 m_Position{0};
    Vector2 m_NormalizedPosition{0};
};

template <class TData>
class Texel : public TexelBase {
public:
    /// A root.
    explicit Texel(int32_t size) : TexelBase(size, 0, 0, {0, 0}, {0, 0}, {0, 0}) {}
    Texel(int32_t size, int32_t depth, uint64_t mask, glm::ivec2 parentPosition, Vector2 parentNormalizedPosition,
          glm::ivec2 localPosition)
        : TexelBase(size, depth, mask, parentPosition, parentNormalizedPosition, localPosition) {}
    Texel(int32_t size, int32_t depth, int32_t recursiveDepth, uint64_t mask, glm::ivec2 parentPosition,
          Vector2 parentNormalizedPosition, glm::ivec2 localPosition)
        : Texel(size, depth, mask, parentPosition, parentNormalizedPosition, localPosition) {
        Prebuild(recursiveDepth);
    }

    Ref<TData> Data() const { return Cast<TData>(GetData()); }
    bool TryInsert(const Ref<TData>& data, Ref<Texel>& texel) {
        Ref<TexelBase> found;
        const bool inserted = TexelBase::TryInsert(data, found);
        texel = static_cast<Texel*>(found.Get());
        return inserted;
    }

protected:
    Ref<TexelBase> MakeChild(int index) const override {
        return New<Texel>(Size() / 2, Depth() + 1, ChildMask(index), Position(), NormalizedPosition(),
                          CHILD_POSITIONS[static_cast<size_t>(index)]);
    }
};
