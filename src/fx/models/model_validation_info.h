#pragma once

#include <cstdint>

#include "engine/base/ref.h"

/// The art budget of one model: what its template may cost to draw.
class ModelValidationInfo : public virtual Object {
    QUOR_TYPE(ModelValidationInfo);

public:
    int32_t MaxVertexCount() const { return m_MaxVertexCount; }
    int32_t MaxTransparentCount() const { return m_MaxTransparentVertexCount; }
    int32_t MaxMaterialCount() const { return m_MaxMaterialCount; }

private:
    int32_t m_MaxVertexCount = 2000;
    int32_t m_MaxTransparentVertexCount = 2000;
    int32_t m_MaxMaterialCount = 5;
};
