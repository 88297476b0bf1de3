/*
 * Puts effects beside a camera that sees nothing but its white background, and reads from the
 * captured pixels what they did to it. Each effect blits its source to its destination through its
 * own material and counts its calls, so a test can tell both the result and whether an effect ran
 * at all. Effects run in the order in which they were added.
 */
#include "engine/gfx/image_effect.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/pixels.h"

using namespace engine;
using test::HasPixel;

namespace {

/// Passes the picture on through its material.
class Filter : public Behaviour, public IImageEffect {
    QUOR_TYPE(Filter);

public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        EXPECT_EQ(source.Size(), destination.Size());
        Graphics::Blit(source, destination, Surface);
        ++Calls;
    }

    // One for each effect, so tinting one leaves the others alone. Null is allowed and makes the
    // blit a plain copy.
    Ref<Material> Surface = New<Material>();
    int Calls = 0;
};

class ImageEffectTest : public EngineTest {
protected:
    ImageEffectTest() {
        Screen::SetDisplaySize(100, 100);
        m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        m_Camera->BackgroundColor = Color::White;
    }

    Ref<Camera> m_Camera;
};

TEST_F(ImageEffectTest, EffectsBesideACameraWorkOnItsPictureInTurn) {
    const auto red = m_Camera->GetSceneObject()->AddComponent<Filter>();
    red->Surface->SetColor(Color::Red);
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color::Red));

    const auto grey = m_Camera->GetSceneObject()->AddComponent<Filter>();
    grey->Surface->SetFloat(Material::DesaturateProperty, 1);
    // Red first, then grey gives red's brightness, 0.299. The other way round, white would stay
    // white and end up red.
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color(0.299f, 0.299f, 0.299f)));
    EXPECT_EQ(red->Calls, 2);
    EXPECT_EQ(grey->Calls, 1);

    grey->SetEnabled(false);
    m_Camera->Viewport = Rect(0, 0, 0.5f, 1);
    const Bitmap picture = Graphics::Capture();
    EXPECT_THAT(picture, HasPixel(25, 50, Color::Red));
    EXPECT_THAT(picture, HasPixel(75, 50, Color::Black));
    EXPECT_EQ(grey->Calls, 1);
}

TEST_F(ImageEffectTest, WithoutAMaterialABlitCopiesThePicture) {
    m_Camera->GetSceneObject()->AddComponent<Filter>()->Surface = nullptr;
    EXPECT_THAT(Graphics::Capture(), HasPixel(50, 50, Color::White));
}

} // namespace

QUOR_REGISTER(Filter) {}
