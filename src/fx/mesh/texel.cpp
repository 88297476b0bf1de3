/*
 * Packs square items into a quadtree of power-of-two squares. Each node works out its own place
 * from its parent's when it is constructed, and then never moves. Quarters come into being either
 * on demand, while an insertion searches downwards, or ahead of time through a recursive build;
 * both go through the virtual `MakeChild`, so that children have the derived type.
 */
#include "fx/mesh/texel.h"

#include <bit>

#include "engine/base/exception.h"
#include "engine/base/format.h"

TexelBase::TexelBase(int32_t size, int32_t depth, uint64_t mask, glm::ivec2 parentPosition,
                     Vector2 parentNormalizedPosition, glm::ivec2 localPosition) {
    if (size <= 0 || !std::has_single_bit(static_cast<uint32_t>(size)))
        throw engine::ArgumentException("Texel() Size must be a power of two");
    m_Size = size;
    m_Depth = depth;
    m_Mask = mask;
    m_LocalPosition = localPosition;
    // `size` is this node's own edge, not the parent's: a node of 64 at local (1, 0) under a
    // parent at (128, 0) lands at (192, 0).
    m_Position = parentPosition + localPosition * size;
    // An edge is 1 / 2^depth of the root, so 0.25 at depth 2. The cap at 63 keeps the shift within
    // 64 bits.
    m_NormalizedSize = 1.0f / static_cast<float>(uint64_t{1} << std::min(depth, 63));
    m_NormalizedPosition = parentNormalizedPosition + Vector2(localPosition) * m_NormalizedSize;
}

void TexelBase::Prebuild(int32_t recursiveDepth) {
    // A square of 1 can't be halved, as the constructor throws for a size of 0.
    if (m_Size <= 1 || m_Depth >= recursiveDepth) return;
    m_HasChildren = true;
    for (int index = 0; index < 4; ++index) {
        const auto child = MakeChild(index);
        child->Prebuild(recursiveDepth);
        m_Children[static_cast<size_t>(index)] = child;
    }
}

Ref<TexelBase> TexelBase::GetOrCreateChild(int index) {
    m_HasChildren = true;
    Ref<TexelBase>& child = m_Children.at(static_cast<size_t>(index));
    if (!child) child = MakeChild(index);
    return child;
}

bool TexelBase::TryInsert(const Ref<ITexelData>& data, Ref<TexelBase>& texel) {
    texel = nullptr;
    if (m_Data || !data) return false;
    const int32_t size = data->Size();
    // A node that has been cut is refused even if its quarters are all empty. With a root of 8, an
    // item of 4 takes quarter 0, an item of 2 then cuts quarter 1, and the next item of 4 goes to
    // quarter 2.
    if (size == m_Size && !m_HasChildren) {
        m_Data = data;
        texel = this;
        return true;
    }
    // The test for 1 also stops items of size 0 or less, which would otherwise ask for quarters of
    // size 0.
    if (size >= m_Size || m_Size <= 1) return false;
    for (int index = 0; index < 4; ++index) {
        if (GetOrCreateChild(index)->TryInsert(data, texel)) return true;
    }
    return false;
}

void TexelBase::GetAllData(std::vector<Ref<TexelBase>>& nodes) const {
    if (m_Data) nodes.emplace_back(const_cast<TexelBase*>(this));
    for (const Ref<TexelBase>& child : m_Children) {
        if (child) child->GetAllData(nodes);
    }
}

// The lowest bit comes first, so `ToBinary(6, 8, 4)` gives "0110-0000". `digits` must not exceed
// 64, and the group size must not be 0.
std::string TexelBase::ToBinary(uint64_t n, int digits, int digitsGroupSize) {
    std::string text;
    for (int bit = 0; bit < digits; ++bit) {
        text += (n >> bit & 1) != 0 ? '1' : '0';
        if ((bit + 1) % digitsGroupSize == 0 && bit + 1 < digits) text += '-';
    }
    return text;
}

void TexelBase::AppendDebug(std::string& text) const {
    // Groups of four match the mask's layout, four bits for each level, so 32 digits show the
    // quarter taken at each of the first eight levels below the root.
    text += Concat(ToBinary(m_Mask, 32, 4), " Depth: ", m_Depth, " Size: ", m_Size, " Norm: ", m_NormalizedSize,
                   m_Data ? " FULL" : " empty", " Local: (", m_LocalPosition.x, ", ", m_LocalPosition.y, ")", " Pos: (",
                   m_Position.x, ", ", m_Position.y, ")", " Norm: (", m_NormalizedPosition.x, ", ",
                   m_NormalizedPosition.y, ", 0)\n");
    for (const Ref<TexelBase>& child : m_Children) {
        if (child) child->AppendDebug(text);
    }
}

std::string TexelBase::DebugString() const {
    std::string text;
    AppendDebug(text);
    return text;
}
