/*
 * Binds one controller to the scene object and passes play and stop on to it. When a beta is
 * enabled, it looks for its alpha and joins the run that one has in progress.
 */
#include "ui/animation/rizev_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "ui/animation/rizev_util.h"

QUOR_ENUM(RizevBehaviour::TriggerType, None, OnEnable);

QUOR_REGISTER(RizevBehaviour) {
    QUOR_FIELDS(m_Trigger, m_Controller);
    QUOR_METHOD(Play);
    QUOR_METHOD(Stop);
}

// Calling it again does nothing while the bound object exists, so `AddControllers` and `Awake` can
// both bind.
void RizevBehaviour::Init() {
    m_Controller->Initialize(GetSceneObject());
}

void RizevBehaviour::Play() {
    m_Controller->Play();
}

void RizevBehaviour::Stop() {
    m_Controller->Stop();
}

void RizevBehaviour::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    // An alpha that is enabled together with this asks before this has woken.
    Init();
    controllers.push_back(m_Controller);
}

void RizevBehaviour::OnValidate() {
    if (!CanHaveTrigger()) m_Trigger = TriggerType::None;
    m_Controller->OnValidate();
}

void RizevBehaviour::Awake() {
    OnValidate();
    Init();
}

void RizevBehaviour::OnEnable() {
    if (m_Trigger == TriggerType::OnEnable) Play();
    // A beta that is already playing is left alone, as joining would start it over.
    if (m_Controller->Mode() != RizevControllerMode::Beta || m_Controller->IsPlaying()) return;

    Ref<RizevController> alpha;
    Ref<IRizevControllerSource> source;
    if (RizevUtil::TryGetAlpha(GetSceneObject(), m_Controller->AlphaID(), alpha, source))
        alpha->_InternalAddBeta(m_Controller);
}

void RizevBehaviour::OnDisable() {
    Stop();
}
