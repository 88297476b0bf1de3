#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/ref.h"

namespace engine {
class Image;
}

/// Tints an image, which keeps an alpha of its own.
class ImageColorBinding {
    QUOR_TYPE(ImageColorBinding);

public:
    void Bind(const Color& color) const;

private:
    Ref<engine::Image> m_Image;
    float m_Alpha = 1;
};

/// Tints several images with one colour.
class ImageColorBindingSet {
    QUOR_TYPE(ImageColorBindingSet);

public:
    void Bind(const Color& color) const;

private:
    std::vector<ImageColorBinding> m_Bindings;
};
