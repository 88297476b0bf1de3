#pragma once

#include "fx/models/image_model_viewer_context.h"

/// A fixed model on a fixed stage, with nothing to do besides: the reward sequence's anvil.
class AnvilModelViewerContext : public ImageModelViewerContext {
public:
    AnvilModelViewerContext(std::string modelAssetName, std::string stageAssetName, Ref<engine::RawImage> image)
        : ImageModelViewerContext(std::move(image), std::move(modelAssetName), std::move(stageAssetName)) {}
};
