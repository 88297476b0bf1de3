/*
 * Runs the life of one tutorial layer: it registers hidden, opens with a record, and closes
 * through an animation. Open and CloseTutorialCanvas each set m_State and start a controller, and
 * the end actions bound in OnRegistered finish the step. Those end actions check m_State first, so
 * an animation that ends after the state has moved on changes nothing. OnRegistered must therefore
 * have run before the first Open.
 */
#include "tutorial/canvas/tutorial_canvas.h"

#include "engine/base/log.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"

QUOR_REGISTER(Tutorial::TutorialCanvas) {
    QUOR_FIELDS(m_Background, m_SafeAreaTransform, m_SortOrder, m_Open, m_Close);
}

namespace Tutorial {

const Ref<NullTutorialData>& NullTutorialData::Empty() {
    static const Ref<NullTutorialData> empty = New<NullTutorialData>();
    return empty;
}

// Only starts the closing: the stack entry, OnClosed and hiding the object wait for
// OnCloseFinished. The state is set before Play because OnCloseFinished ignores an end that finds
// any state but Closing.
void TutorialCanvas::CloseTutorialCanvas() {
    m_Open->Stop();
    m_State = State::Closing;
    m_Close->Play();
}

void TutorialCanvas::SetTransparentBackground(bool transparent) {
    m_Background->SetColor(m_Background->GetColor().WithAlpha(transparent ? 0 : m_DefaultAlpha));
}

void TutorialCanvas::SetupSafeArea() {
    if (!m_SafeAreaTransform) {
        engine::Log::Warning(Format("[GameMenu] No Safe Area detected on GameMenu of type {0}!", TypeName()));
        return;
    }
    const Rect area = engine::Screen::SafeArea();
    // The new area is stored and compared with the old one in one step, so unchanged areas cost no
    // layout work.
    if (std::exchange(m_LastSafeArea, area) == area) return;
    // Anchors are fractions of the screen: on a 1000 by 2000 screen, a safe area from (0, 100) to
    // (1000, 1900) gives (0, 0.05) and (1, 0.95).
    m_SafeAreaTransform->SetAnchors(area.Min() / engine::Screen::Size(), area.Max() / engine::Screen::Size());
}

std::string TutorialCanvas::ToString() const {
    return Concat("[TutorialCanvas] Type: ", TypeName(), "\nName: ", Name());
}

Ref<engine::Canvas> TutorialCanvas::GetCanvas() const {
    if (!m_Canvas) m_Canvas = GetComponent<engine::Canvas>();
    return m_Canvas;
}

void TutorialCanvas::OnRegistered() {
    // Read before anything can make the background transparent, since
    // SetTransparentBackground(false) restores this value.
    if (m_Background) m_DefaultAlpha = m_Background->GetColor().a;
    m_Open->Initialize(GetSceneObject());
    m_Close->Initialize(GetSceneObject());
    m_Open->RegisterActionOnEnd(Bind(this, &TutorialCanvas::OnOpenFinished));
    m_Close->RegisterActionOnEnd(Bind(this, &TutorialCanvas::OnCloseFinished));
    OnInitialize();
    GetSceneObject()->SetActive(false);
}

void TutorialCanvas::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_Open, m_Close});
}

void TutorialCanvas::Open(const Ref<ITutorialData>& data) {
    m_Data = data;
    GetSceneObject()->SetActive(true);
    SetupSafeArea();
    m_State = State::Opening;
    InternalOpen(data);
    m_Open->Play();
}

// Drops straight to Closed without the closing animation. It leaves the stack alone, which the
// manager clears itself.
void TutorialCanvas::Reset() {
    m_Open->Stop();
    m_Close->Stop();
    GetSceneObject()->SetActive(false);
    m_State = State::Closed;
}

void TutorialCanvas::OnOpenFinished() {
    if (m_State == State::Opening) m_State = State::Open;
}

void TutorialCanvas::OnCloseFinished() {
    if (m_State != State::Closing) return;
    m_State = State::Closed;
    TutorialCanvasManager::Instance()->TakeOffStack(this);
    OnClosed();
    // A subscriber or the hook may have opened it again.
    if (m_State == State::Closed) GetSceneObject()->SetActive(false);
}

} // namespace Tutorial
