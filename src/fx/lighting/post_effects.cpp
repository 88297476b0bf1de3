/*
 * Keeps one blurred picture of the screen for whoever asks, and publishes a masking rectangle to
 * the shaders. `GetBlurTexture` enables the single effect, renders its cameras once and disables
 * it again; in between, `OnRenderImage` blurs the first image into the shared texture. That
 * texture stays until `ReleaseBlurTexture`, so a later request reuses its size. `EdgeMask` works
 * separately, through global properties.
 */
#include "fx/lighting/post_effects.h"

#include "core/logging/debug_util.h"
#include "core/util/scene/hierarchy_util.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/material.h"
#include "engine/gfx/screen.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(BlurPostEffect) {
    QUOR_FIELDS(m_Downsample, m_BlurSize, m_BlurIterations);
}
QUOR_REGISTER(EdgeMask) {
    QUOR_FIELDS(m_EdgeTransition, m_RectTransform);
}

namespace {

constinit Ref<BlurPostEffect> s_Instance;
constinit Ref<engine::RenderTexture> s_BlurTexture;
/// Nothing here raises it: whoever shows the blurred screen enables the effect through `GetBlurTexture`.
int s_RefCount = 0;

} // namespace

// Doubles from 1 until the length is covered or the cap is reached, so 100 gives 128 unless the
// cap stops it sooner.
int BlurPostEffect::GetSize(int length) {
    int size = 1;
    while (size < length && size < MAX_TEXTURE_SIZE) size *= 2;
    return size;
}

glm::ivec2 BlurPostEffect::GetTextureSize(int width, int height) {
    const int longer = std::max(width, height);
    const int size = GetSize(longer);
    // Scales the shorter side by the same factor as the longer one to keep the proportions: 1280
    // by 800 becomes 2048 by 1280 where the cap allows it.
    const int shorter = static_cast<int>(static_cast<float>(size) / static_cast<float>(longer) *
                                         static_cast<float>(std::min(width, height)));
    return width >= height ? glm::ivec2(size, shorter) : glm::ivec2(shorter, size);
}

void BlurPostEffect::Awake() {
    if (s_Instance && s_Instance != this) {
        engine::DestroyImmediate(GetSceneObject());
        return;
    }
    s_Instance = this;
    SetEnabled(s_RefCount > 0);
    m_BlurMaterial = New<engine::Material>();
}

void BlurPostEffect::OnDestroy() {
    m_BlurMaterial = nullptr;
    // A duplicate that `Awake` destroys also comes through here and must not clear the instance
    // that stays.
    if (s_Instance == this) s_Instance = nullptr;
}

void BlurPostEffect::OnEnable() {
    m_Refresh = true;
    m_Cameras = GetComponentsInChildren<engine::Camera>();
    m_CullingMasks.clear();
    // The masks are matched to the cameras by index and have to be saved before `Blur` zeroes
    // them, as `OnDisable` restores from this list.
    for (const Ref<engine::Camera>& camera : m_Cameras) m_CullingMasks.push_back(camera->CullingMask);
}

void BlurPostEffect::OnDisable() {
    for (size_t i = 0; i < m_Cameras.size() && i < m_CullingMasks.size(); ++i) {
        if (m_Cameras[i]) m_Cameras[i]->CullingMask = m_CullingMasks[i];
    }
}

void BlurPostEffect::CreateBlurTexture() {
    if (s_BlurTexture) return;
    const glm::ivec2 size = GetTextureSize(engine::Screen::Width(), engine::Screen::Height());
    Core::DebugUtil::Log(Format("Showing blurred loading screen at size: {0}", Concat(size.x, "x", size.y)));
    s_BlurTexture = New<engine::RenderTexture>(size.x, size.y);
    s_BlurTexture->Filter = engine::TextureFilter::Smooth;
}

Ref<engine::RenderTexture> BlurPostEffect::GetBlurTexture() {
    if (!s_Instance) return nullptr;
    CreateBlurTexture();
    s_Instance->SetEnabled(true);
    // The cameras are read after enabling, because `OnEnable` collects them. The loop runs over a
    // copy, so a change to `m_Cameras` during a render cannot upset it.
    for (const Ref<engine::Camera>& camera : std::vector(s_Instance->m_Cameras)) engine::Graphics::Render(*camera);
    s_Instance->SetEnabled(false);
    return s_BlurTexture;
}

void BlurPostEffect::ReleaseBlurTexture() {
    if (!s_BlurTexture) return;
    s_BlurTexture->Release();
    s_BlurTexture = nullptr;
}

void BlurPostEffect::Blur(engine::RenderTexture& source) {
    const float b = 1.0f / static_cast<float>(1 << std::clamp(m_Downsample, 0, 8));
    const glm::ivec2 reduced =
        glm::max(glm::ivec2(source.Size()) / (1 << std::clamp(m_Downsample, 0, 8)), glm::ivec2(1));
    const auto first = New<engine::RenderTexture>(reduced.x, reduced.y);
    const auto second = New<engine::RenderTexture>(reduced.x, reduced.y);
    const Vector2 texel = Vector2(1) / Vector2(reduced);
    const auto pass = [&](Vector2 step, engine::Texture& from, engine::RenderTexture& to) {
        m_BlurMaterial->SetVector(engine::Material::BlurStepProperty, {step.x, step.y, 0, 0});
        engine::Graphics::Blit(from, to, m_BlurMaterial);
    };
    pass({0, 0}, source, *first);
    for (int i = 0; i < m_BlurIterations; ++i) {
        // The reach, in texels of the reduced picture, widens by one with each round and shrinks
        // with the downsampling: a blur size of 3 at downsample 1 gives 1.5, 2.5, 3.5.
        const float spread = m_BlurSize * b + static_cast<float>(i);
        // Each round goes across into `second` and back down into `first`, so the result is in
        // `first` after any number of rounds, even none, and the last pass can read it there.
        pass({spread * texel.x, 0}, *first, *second);
        pass({0, spread * texel.y}, *second, *first);
    }
    pass({0, 0}, *first, *s_BlurTexture);
    first->Release();
    second->Release();
    // From here on the kept texture is shown in place of the scene, so the cameras need not draw
    // any layer until `OnDisable` gives them their masks back.
    for (const Ref<engine::Camera>& camera : m_Cameras) {
        if (camera) camera->CullingMask = 0;
    }
}

void BlurPostEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!s_BlurTexture) CreateBlurTexture();
    // Only the first image after enabling is blurred; later ones just show the kept texture.
    if (std::exchange(m_Refresh, false)) Blur(source);
    engine::Graphics::Blit(*s_BlurTexture, destination);
}

void EdgeMask::LateUpdate() {
    if (!m_RectTransform) return;
    engine::PropertyBlock& globals = engine::Material::Globals();
    // The canvas is looked up once and then kept; while none is found, the search repeats each
    // frame and the canvas size is left unpublished.
    if (!m_Canvas) {
        const auto scaler = GetComponentInParent<engine::CanvasScaler>(true);
        m_Canvas = scaler ? scaler->GetComponent<engine::Canvas>() : nullptr;
        m_CanvasTransform = m_Canvas ? m_Canvas->GetRectTransform() : nullptr;
    }
    if (m_CanvasTransform) {
        const Rect canvas = m_CanvasTransform->GetRect();
        globals.Floats[std::string(m_CanvasWidthID)] = canvas.width;
        globals.Floats[std::string(m_CanvasHeightID)] = canvas.height;
    }
    globals.Floats[std::string(m_IsOnId)] = 1;
    const Vector3 p = m_RectTransform->Position();
    const Rect rect = m_RectTransform->GetRect();
    const Vector3 s = Core::Util::GetWorldScale(m_RectTransform);
    // Packed as min x, min y, max x, max y in world units, with the position taken as the middle:
    // at x 300, a width of 200 scaled by 0.5 spans 250 to 350.
    m_RectData = {p.x - rect.width * s.x / 2, p.y - rect.height * s.y / 2, p.x + rect.width * s.x / 2,
                  p.y + rect.height * s.y / 2};
    globals.Vectors[std::string(m_EdgeRectId)] = m_RectData;
    globals.Floats[std::string(m_EdgeSizeId)] = m_EdgeTransition;
    // Only the game's own cameras draw here: there is no editor view.
    globals.Floats[std::string(m_CameraTypeId)] = 1;
}

void EdgeMask::OnDisable() {
    // Global properties outlive this component, so the flag has to be lowered here; the other
    // values stay as last written.
    engine::Material::Globals().Floats[std::string(m_IsOnId)] = 0;
}
