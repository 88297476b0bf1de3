/*
 * Moves a menu through None, Opening, Open, Closing and back to None, with one animation
 * controller for each direction. Open and Close start an animation and announce the change at
 * once; the end callbacks registered in Awake complete it and call the hooks of the derived class.
 */
#include "ui/popups/system_menu_base.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(SystemMenuBase) {
    QUOR_FIELDS(m_OpenController, m_CloseController);
}

void SystemMenuBase::Open() {
    if (IsOpen()) return;
    engine::Log::Info(TypeName() + ".Open()");
    // Set before the controllers are touched, so an end signal from the stopped one no longer
    // matches the state.
    m_State = State::Opening;
    m_OpenController->Play();
    m_CloseController->Stop();
    MenuMessage::Route(MenuMessage::Type::SystemOpened, this);
}

void SystemMenuBase::Close() {
    if (IsClosed()) return;
    engine::Log::Info(TypeName() + ".Close()");
    m_State = State::Closing;
    m_CloseController->Play();
    m_OpenController->Stop();
    MenuMessage::Route(MenuMessage::Type::SystemClosed, this);
}

void SystemMenuBase::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_CloseController, m_OpenController});
}

void SystemMenuBase::Awake() {
    m_OpenController->Initialize(GetSceneObject());
    m_CloseController->Initialize(GetSceneObject());
    m_OpenController->RegisterActionOnEnd(Bind(this, &SystemMenuBase::OnOpenFinished));
    m_CloseController->RegisterActionOnEnd(Bind(this, &SystemMenuBase::OnCloseFinished));
    OnAwake();
}

void SystemMenuBase::OnOpenFinished() {
    // Drops a late signal: if Close came during the opening, the state is Closing and OnOpened
    // must not run.
    if (m_State != State::Opening) return;
    m_State = State::Open;
    OnOpened();
}

void SystemMenuBase::OnCloseFinished() {
    if (m_State != State::Closing) return;
    m_State = State::None;
    OnClosed();
}
