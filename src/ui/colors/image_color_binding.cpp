/*
 * Passes one colour down to images, where each binding replaces the colour's alpha with its own
 * m_Alpha, so the caller's alpha has no effect.
 */
#include "ui/colors/image_color_binding.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"

QUOR_REGISTER(ImageColorBinding) {
    QUOR_FIELDS(m_Image, m_Alpha);
}

QUOR_REGISTER(ImageColorBindingSet) {
    QUOR_FIELDS(m_Bindings);
}

void ImageColorBinding::Bind(const Color& color) const {
    m_Image->SetColor(color.WithAlpha(m_Alpha));
}

void ImageColorBindingSet::Bind(const Color& color) const {
    for (const ImageColorBinding& binding : m_Bindings) binding.Bind(color);
}
