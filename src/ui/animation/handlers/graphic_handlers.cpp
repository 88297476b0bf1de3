#include "ui/animation/handlers/graphic_handlers.h"

#include "engine/scene/time.h"
#include "engine/ui/graphics/mask.h"

QUOR_REGISTER(UI::UIAlphaAnimationHandler) {}
QUOR_REGISTER(UI::UIColorAnimationHandler) {}
QUOR_REGISTER(UI::UIFlashAnimationHandler) {
    QUOR_FIELDS(m_FlashParent);
}

namespace UI {

namespace {

using engine::Image;
using engine::RectTransform;

Ref<Image> AddOverlayImage(std::string name, const Ref<engine::Transform>& parent) {
    const auto holder = engine::SceneObject::Create(std::move(name), TypeOf<RectTransform>());
    holder->GetTransform()->SetParent(parent, false);
    const auto image = holder->AddComponent<Image>();
    image->SetRaycastTarget(false);
    return image;
}

} // namespace

void UIAlphaAnimationHandler::AnimateValues(float progress) {
    LiveTarget()->SetAlpha(m_Alpha.Evaluate(LiveAnimation()->m_AlphaCurve, progress));
}

void UIColorAnimationHandler::AnimateValues(float progress) {
    const UIColorAnimation& animation = *LiveAnimation();
    LiveTarget()->SetColor(animation.m_ColorGradient.Evaluate(animation.m_SourceColorCurve.Evaluate(progress)));
}

void UIFlashAnimationHandler::SetFlashParent(const Ref<engine::Transform>& parent) {
    KillAnimation();
    m_FlashParent = parent;
    // The next play lays its overlay under the new parent.
    RemoveOverlay();
}

void UIFlashAnimationHandler::InitializeCustomAnimation() {
    // The overlay is made at the first play and kept hidden between plays, so that a bar that flashes at every hit
    // makes no objects.
    if (!m_Flash || !m_FlashImage || !m_FlashShape) MakeOverlay();
    m_Flash->SetActive(true);
    LayOverlay();
    m_FromColor = m_Target->GetColor();
    m_FromDuration = m_Animation->m_ContentDuration;
    // Nothing shows during a start delay; without one, the start's own colour is set at once.
    if (!StartsAtOnce()) m_FlashImage->SetColor(Color::Clear);
}

void UIFlashAnimationHandler::Flash() {
    if (!StandsAtQuietStart() || !m_Flash || !m_FlashImage || !m_FlashShape || !m_Target || !m_Animation)
        return PlayAnimation();
    if (m_LaidFrame != engine::Time::FrameCount()) LayOverlay();
    if (m_Target->GetColor() != m_FromColor || m_Animation->m_ContentDuration != m_FromDuration) PlayAnimation();
}

void UIFlashAnimationHandler::LayOverlay() {
    const Ref<Image>& shape = m_FlashShape;
    shape->SetSprite(m_Target->GetSprite());
    shape->SetImageType(m_Target->GetImageType());

    const Ref<RectTransform> area = shape->GetRectTransform();
    const Ref<RectTransform> targetArea = m_Target->GetRectTransform();
    area->SetPivot(targetArea->Pivot());
    // Beside its target, as it usually lies, it takes the target's own place, which needs no walk up the parents and
    // leaves a flash that plays again as it stands.
    if (area->Parent() == targetArea->Parent()) {
        area->SetLocalPosition(targetArea->LocalPosition());
    } else {
        area->SetPosition(targetArea->Position());
    }
    area->SetSizeDelta(targetArea->Size());
    m_LaidFrame = engine::Time::FrameCount();
}

void UIFlashAnimationHandler::MakeOverlay() {
    RemoveOverlay();
    const Ref<Image> shape = AddOverlayImage(Name() + "_Flash", m_FlashParent ? m_FlashParent : GetTransform());
    m_Flash = shape->GetSceneObject();
    m_FlashShape = shape;
    m_Flash->AddComponent<engine::Mask>()->SetShowGraphic(false);
    m_FlashImage = AddOverlayImage("FlashImage", shape->GetRectTransform());
    m_FlashImage->GetRectTransform()->FillParent();
}

void UIFlashAnimationHandler::AnimateValues(float progress) {
    if (!m_FlashImage) return;
    const UIColorAnimation& animation = *LiveAnimation();
    m_FlashImage->SetColor(Lerp(LiveTarget()->GetColor(), animation.m_ColorGradient.Evaluate(progress),
                                animation.m_SourceColorCurve.Evaluate(progress)));
}

void UIFlashAnimationHandler::OnAnimationEnd(bool) {
    // A flash that plays again at once keeps its overlay shown rather than hide and show it in one step.
    if (m_Flash && !IsRestarting()) m_Flash->SetActive(false);
}

void UIFlashAnimationHandler::OnDestroy() {
    RemoveOverlay();
    UIBaseAnimationHandler::OnDestroy();
}

void UIFlashAnimationHandler::RemoveOverlay() {
    m_FlashImage = nullptr;
    m_FlashShape = nullptr;
    Destroy(std::exchange(m_Flash, nullptr));
}

} // namespace UI
