#pragma once

#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class RawImage;
} // namespace engine

class IModelViewerContext;

/// Something that shows a context's model on request, such as a carousel's card.
class IModelViewerComponent : public virtual Object {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShowing() const = 0;
    virtual const Ref<IModelViewerContext>& Context() const = 0;
    virtual Event<>& Shown() = 0;
    virtual Event<>& Hidden() = 0;
    /// Throws for an absent context.
    virtual void Init(const Ref<IModelViewerContext>& context) = 0;
};

/// Pushes its context on the model viewer while shown, with a placeholder image until the model is ready.
class ModelViewerComponent : public engine::Behaviour, public IModelViewerComponent, public IRizevControllerSource {
    QUOR_TYPE(ModelViewerComponent);

public:
    void Init(const Ref<IModelViewerContext>& context) override;
    void Show() override;
    void Hide() override;
    bool IsShowing() const override { return m_IsShowing; }
    const Ref<IModelViewerContext>& Context() const override { return m_Context; }
    Event<>& Shown() override { return m_Shown; }
    Event<>& Hidden() override { return m_Hidden; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnLoaded();

    Ref<engine::Image> m_ModelImagePlaceholder;
    Ref<engine::RawImage> m_ModelRawImage;
    Ref<RizevController> m_OnModelViewerLoad = New<RizevController>();
    Ref<RizevController> m_OnModelViewerUnload = New<RizevController>();
    bool m_IsShowing = false;
    Ref<IModelViewerContext> m_Context;
    Event<> m_Shown;
    Event<> m_Hidden;
};

/// Brings the context's image from its own colour up to white, each time the model is shown.
class ModelViewerInitialFadeEffect : public engine::Behaviour {
    QUOR_TYPE(ModelViewerInitialFadeEffect);

private:
    void Start() override;
    void Update() override;
    void Restart() { m_ModelFadeTimer = 0; }

    float m_ModelFadeTimer = 0;
    float m_ModelFadeDuration = 1;
    Color m_RawImageBaseColor = Color::Black;
    Ref<IModelViewerComponent> m_ModelViewer;
    Ref<engine::RawImage> m_RawImage;
};
