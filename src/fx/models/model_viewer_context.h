#pragma once

#include <string>

#include "engine/scene/routine.h"

namespace engine {
class RawImage;
}

class ModelViewerModelBehaviour;
class ModelViewerStageBehaviour;

/// What a menu asks the model viewer to show: a model template on a stage template, both by catalogue name, drawn
/// into a texture that the context's image shows.
class IModelViewerContext : public virtual Object {
public:
    /// Both are required.
    virtual std::string ModelAssetName() const = 0;
    virtual std::string StageAssetName() const = 0;
    /// What the context plays on its model; the viewer does not read it.
    virtual std::string AnimationOrNodeName() const = 0;
    /// Loads stage and model and rebuilds the texture even when the same ones are shown.
    virtual bool ForceReload() const = 0;
    /// The viewer hides the image while it loads and shows it when the texture is ready.
    virtual bool AllowRawImageControl() const = 0;
    /// The wanted size of the texture, in UI units.
    virtual int RenderTextureWidth() const = 0;
    virtual int RenderTextureHeight() const = 0;
    /// May be empty.
    virtual Ref<engine::RawImage> RawImage() const = 0;
    /// Runs after the model's load has begun; the model is placed only once it ends.
    virtual Routine OnLoadCoroutine() = 0;
    /// The model stands under the stage's locator.
    virtual void OnInstantiate(const Ref<ModelViewerModelBehaviour>& model,
                               const Ref<ModelViewerStageBehaviour>& stage) = 0;
    /// It has left the viewer: popped from the top, or cleared.
    virtual void OnUnload() = 0;
    /// How the context reads in the viewer's log.
    virtual std::string ToString() const;
};
