/*
 * Connects a UI element to the model viewer: Init supplies a context, Show pushes it and Hide pops
 * it, with a placeholder in the image's stead until the load's callback arrives. A second
 * component fades the context's image to white and restarts on the Shown event. Init has to come
 * before Show and before the fade's Start, or they do nothing.
 */
#include "fx/models/model_viewer_component.h"

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "fx/models/model_viewer.h"
#include "fx/models/model_viewer_context.h"

namespace {

void SetShown(const Ref<engine::Graphic>& graphic, bool shown) {
    if (graphic) graphic->GetSceneObject()->SetActive(shown);
}

} // namespace

void ModelViewerComponent::Awake() {
    m_OnModelViewerLoad->Initialize(GetSceneObject());
    m_OnModelViewerUnload->Initialize(GetSceneObject());
}

// Call it while hidden, because Hide pops the context held at that time, which must be the one
// that Show pushed.
void ModelViewerComponent::Init(const Ref<IModelViewerContext>& context) {
    if (!context) throw engine::ArgumentException("context");
    m_Context = context;
}

void ModelViewerComponent::Show() {
    if (m_IsShowing || !m_Context) return;
    SetShown(m_ModelImagePlaceholder, true);
    SetShown(m_ModelRawImage, false);
    Director::GetOrCreate<ModelViewer>()->Push(m_Context, Bind(this, &ModelViewerComponent::OnLoaded));
    // Set after Push, which throws for an unusable context, so that Hide will not pop what was
    // never pushed.
    m_IsShowing = true;
    m_OnModelViewerUnload->Stop();
    m_OnModelViewerLoad->Play();
    m_Shown();
    engine::Log::Info("show offer: " + GetSceneObject()->Name());
}

void ModelViewerComponent::OnLoaded() {
    SetShown(m_ModelImagePlaceholder, false);
    SetShown(m_ModelRawImage, true);
}

void ModelViewerComponent::Hide() {
    if (!m_IsShowing) return;
    SetShown(m_ModelRawImage, false);
    SetShown(m_ModelImagePlaceholder, true);
    Director::GetOrCreate<ModelViewer>()->Pop(m_Context);
    m_IsShowing = false;
    m_OnModelViewerLoad->Stop();
    m_OnModelViewerUnload->Play();
    m_Hidden();
    engine::Log::Info("hide offer: " + GetSceneObject()->Name());
}

void ModelViewerComponent::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnModelViewerLoad);
    controllers.push_back(m_OnModelViewerUnload);
}

void ModelViewerInitialFadeEffect::Start() {
    m_ModelViewer = GetComponent<IModelViewerComponent>();
    if (!m_ModelViewer || !m_ModelViewer->Context()) return;
    m_ModelViewer->Shown() += Bind(this, &ModelViewerInitialFadeEffect::Restart);
    m_RawImage = m_ModelViewer->Context()->RawImage();
    // Kept so that a restarted fade begins at this colour again instead of at white.
    if (m_RawImage) m_RawImageBaseColor = m_RawImage->GetColor();
}

void ModelViewerInitialFadeEffect::Update() {
    if (!m_RawImage || m_ModelFadeTimer >= m_ModelFadeDuration) return;
    m_ModelFadeTimer += engine::Time::DeltaTime();
    // At 0.25 of a duration of 1 the colour is a quarter of the way to white; an overshoot to 1.1
    // clamps to exactly white. The image's present alpha is kept.
    const float t = m_ModelFadeDuration > 0 ? engine::Clamp01(m_ModelFadeTimer / m_ModelFadeDuration) : 1.0f;
    const Color color = engine::Lerp(m_RawImageBaseColor, Color::White, t);
    m_RawImage->SetColor(color.WithAlpha(m_RawImage->GetColor().a));
}

QUOR_REGISTER(ModelViewerComponent) {
    QUOR_FIELDS(m_ModelImagePlaceholder, m_ModelRawImage, m_OnModelViewerLoad, m_OnModelViewerUnload);
}

QUOR_REGISTER(ModelViewerInitialFadeEffect) {
    QUOR_FIELDS(m_ModelFadeDuration);
}
