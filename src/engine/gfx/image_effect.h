#pragma once

#include "engine/base/object.h"

namespace engine {

class RenderTexture;

/// A behaviour beside a camera that works on the camera's picture. While one is enabled, the camera draws into
/// `source`, each effect in the order of the components writes into its `destination` (usually with
/// `Graphics::Blit`), which the next one takes as its source, and the last destination is what the camera shows.
/// Both textures are the size of the camera's area, and `destination` starts out clear.
class IImageEffect : public virtual Object {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

} // namespace engine
