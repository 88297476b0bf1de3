/*
 * Keeps bytes moved in at construction and lends them out as bytes or text; the views must not
 * outlive the asset.
 */
#pragma once

#include "engine/base/files.h"
#include "engine/scene/asset.h"

namespace engine {

/// An asset of raw bytes.
class BinaryAsset : public Asset {
    QUOR_TYPE(BinaryAsset);

public:
    BinaryAsset() = default;
    explicit BinaryAsset(Bytes bytes) : m_Bytes(std::move(bytes)) {}

    ByteView GetBytes() const { return m_Bytes; }
    std::string_view Text() const { return AsText(m_Bytes); }

private:
    Bytes m_Bytes;
};

} // namespace engine
