/*
 * Gives HUD elements an animated open and close, and builds a two-part fill bar and a label on it.
 * Every change after initialising goes through `SetState`: a request to close plays the animation,
 * and the animation's end moves `Closing` on to `Closed`, which runs the hook, raises the event
 * and hides the object. A bar sets its main fill at once and starts a timer; `Update` then moves
 * the trailing fill until the timer runs out and updating is switched off.
 */
#include "run/ui/battle_hud_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(BattleHudUI) {
    QUOR_FIELDS(m_OnOpen, m_OnClose);
}
QUOR_ENUM(BattleHudUI::State, Closed, Open, Closing);

QUOR_REGISTER(BattleHudBar) {
    QUOR_FIELDS(m_Bar, m_LaggyBar, m_LagDuration, m_LagCurve, m_RemapHealthPercent);
}

QUOR_REGISTER(BattleHudText) {
    QUOR_FIELDS(m_DisplayText);
}

namespace {
constexpr float EMPTY_EPSILON = 0.00001f;
constexpr float MIN_SHOWN_FILL = 0.03f;
} // namespace

void BattleHudUI::Awake() {
    // An owner may initialise the element before its own `Awake` runs; doing it again here would
    // close and hide one that has been opened since.
    if (!m_Initialized) Initialize();
}

void BattleHudUI::Initialize() {
    m_Initialized = true;
    m_OnOpen->Initialize(GetSceneObject());
    m_OnClose->Initialize(GetSceneObject());
    const auto ended = Bind(this, &BattleHudUI::OnClosingEnded);
    // Removed first, so that a repeated `Initialize` leaves a single registration.
    m_OnClose->UnregisterActionOnEnd(ended);
    m_OnClose->RegisterActionOnEnd(ended);
    m_State = State::Closed;
    GetSceneObject()->SetActive(false);
}

void BattleHudUI::SetState(State requested) {
    if (requested == m_State) return;
    switch (requested) {
        case State::Open: Open(); return;
        case State::Closing:
            // A closed element has nothing to animate, and entering `Closing` would raise the
            // closed event again at its end.
            if (m_State == State::Closed) return;
            m_State = State::Closing;
            m_OnOpen->Stop();
            m_OnClose->Play();
            OnClosing();
            return;
        case State::Closed:
            // Set before the hook and the event, so listeners that ask `IsClosed` already get
            // true.
            m_State = State::Closed;
            m_OnOpen->Stop();
            m_OnClose->Stop();
            OnClosed();
            OnClosedEvent();
            GetSceneObject()->SetActive(false);
            return;
    }
}

void BattleHudUI::Open() {
    m_State = State::Open;
    m_OnClose->Stop();
    // Shown first, as an animation of an inactive object does not run.
    GetSceneObject()->SetActive(true);
    m_OnOpen->Play();
    OnOpen();
}

void BattleHudUI::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_OnOpen);
    controllers.push_back(m_OnClose);
}

void BattleHudUI::OnClosingEnded() {
    // An element reopened during its closing animation is `Open` by now, and a late end must not
    // close it.
    if (m_State == State::Closing) SetState(State::Closed);
}

float BattleHudBar::CurrentPercent() const {
    return m_Bar->Size();
}

float BattleHudBar::CurrentLaggyPercent() const {
    return m_LaggyBar->Size();
}

// With a range of 0.2 to 1, a percent of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6, and 0.01 gives 0.208,
// raised to 0.23 so that a sliver stays visible. An empty value skips the range and returns as it
// is, below the range's start.
float BattleHudBar::Remap(float percent, Vector2 range) {
    if (std::abs(percent) < EMPTY_EPSILON) return percent;
    const float t = std::clamp(percent, 0.0f, 1.0f);
    return std::max(range.x + (range.y - range.x) * t, range.x + MIN_SHOWN_FILL);
}

// `from` is a size as shown and is not remapped; the one-argument form passes the trailing fill's
// present size, so a new hit continues from where the last catch-up stood.
void BattleHudBar::SetPercents(float to, float from) {
    m_Bar->GetSceneObject()->SetActive(true);
    m_LaggyBar->GetSceneObject()->SetActive(true);
    m_LaggyBar->SetSize(from);
    m_PreviousLaggyPercent = from;
    m_LagTimer = m_LagDuration;
    SetUpdating(true);
    const float shown = Remap(to, m_RemapHealthPercent);
    m_Bar->SetSize(shown);
    PercentSet(shown);
}

void BattleHudBar::SetPercentsNoLag(float value) {
    m_Bar->SetSize(value);
    m_LaggyBar->SetSize(value);
    m_PreviousLaggyPercent = value;
    // Both ends of the blend are now equal, so an `Update` still pending moves nothing and
    // switches itself off.
    m_LagTimer = -1;
    PercentSet(value);
}

void BattleHudBar::Update() {
    m_LagTimer -= engine::Time::DeltaTime();
    // `t` runs from 1 down to 0: with a duration of 2 and 0.5 left it is 0.25, and the curve is
    // read at 0.75. A duration of 0 gives 0 at once, so the catch-up ends in one frame.
    const float t = m_LagDuration > 0 ? std::clamp(m_LagTimer / m_LagDuration, 0.0f, 1.0f) : 0.0f;
    const float w = std::clamp(m_LagCurve.Evaluate(1 - t), 0.0f, 1.0f);
    m_LaggyBar->SetSize(m_PreviousLaggyPercent + (CurrentPercent() - m_PreviousLaggyPercent) * w);
    // Once the catch-up has ended, every later frame would set the trailing fill where it stands, until the next
    // animated value.
    if (m_LagTimer <= 0) SetUpdating(false);
}

void BattleHudText::SetText(const std::string& text) {
    m_DisplayText->SetText(text);
    GetTransform()->SetLocalScale(Vector3{1, 1, 1});
}
