/*
 * Collects frame times in a ring of samples and shows the average, lowest and highest FPS on a
 * canvas. Asking to show only sets a flag; `OnUpdate` then gathers samples and reveals the canvas
 * once it has enough. Hiding clears the samples, so the next showing starts afresh. A value of -1
 * marks an empty slot or a timer that has not started. Battle and menu messages switch the display
 * and set the prefix of its text.
 */
#include "debug/overlays/debug_fps.h"

#include <algorithm>

#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/text.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(DebugFPS) {
    QUOR_FIELDS(m_Canvas, m_FPSText);
}

QUOR_REGISTER(DebugFPS2) {
    QUOR_FIELDS(m_Container, m_Text, m_Text2);
}

namespace {

// A static string lets `Text` return a reference even without a text component; a temporary would
// dangle.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

} // namespace

void DebugFPS::SetSampleCount(int count) {
    // With fewer slots than `MIN_SAMPLES`, `m_Index` could never reach the value `OnUpdate` waits
    // for, and the canvas would stay hidden.
    count = std::max(count, MIN_SAMPLES);
    if (count == m_SampleCount) return;
    m_SampleCount = count;
    ResetSamples();
}

void DebugFPS::ResetSamples() {
    // Samples that still fit are kept, and only added slots get -1.
    m_Samples.resize(static_cast<size_t>(m_SampleCount), -1.0f);
    // After shrinking, the index must fall inside the ring again: index 50 with 20 samples becomes
    // 19.
    m_Index = std::min(m_Index, m_SampleCount - 1);
}

void DebugFPS::Awake() {
    SetCanvasShown(false);
    Chrono::Register(this);
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart,
                                     Bind(this, &DebugFPS::OnGameStateTransitionStarted));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &DebugFPS::OnGameStateTransitionFinished));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &DebugFPS::OnApplicationPaused));
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &DebugFPS::OnRoomStateChanged));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &DebugFPS::OnMenuOpened));
    MenuMessage::RegisterAction(MenuMessage::Type::Closed, Bind(this, &DebugFPS::OnMenuClosed));
}

// Mirrors `Awake` entry by entry. A registration added there needs its counterpart here, or a
// later message could call a destroyed object.
void DebugFPS::OnDestroy() {
    Chrono::Deregister(this);
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeStart,
                                       Bind(this, &DebugFPS::OnGameStateTransitionStarted));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &DebugFPS::OnGameStateTransitionFinished));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnAppPause, Bind(this, &DebugFPS::OnApplicationPaused));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged, Bind(this, &DebugFPS::OnRoomStateChanged));
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &DebugFPS::OnMenuOpened));
    MenuMessage::DeregisterAction(MenuMessage::Type::Closed, Bind(this, &DebugFPS::OnMenuClosed));
}

void DebugFPS::Show(bool alive) {
    if (alive) {
        m_TryShow = true;
        return;
    }
    SetCanvasShown(false);
    m_TryShow = false;
    std::ranges::fill(m_Samples, -1.0f);
    m_Index = 0;
    // Makes the next `OnUpdate` treat its frame as the first one.
    m_TimeLastFrame = -1;
    m_UIUpdateTimer = -1;
}

void DebugFPS::OnUpdate(double) {
    if (!m_TryShow) return;
    const bool starting = m_TimeLastFrame < 0;
    m_TimeLastFrame = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // The first frame only starts the clock, since its delta reaches back to before sampling
    // began.
    if (starting) return;
    const float frame = engine::Time::UnscaledDeltaTime();
    m_Samples[static_cast<size_t>(m_Index)] = frame;
    m_Index = (m_Index + 1) % m_SampleCount;
    if (!IsShowing()) {
        // Counting from an empty ring, this waits for `MIN_SAMPLES - 1` samples, so the first
        // figure does not rest on a single frame.
        if (m_Index < MIN_SAMPLES - 1) return;
        SetCanvasShown(true);
    }
    m_UIUpdateTimer -= frame;
    if (m_UIUpdateTimer > 0) return;
    // Adding the period instead of assigning it carries the overshoot over: with a period of 0.5,
    // a timer at -0.02 is next due after 0.48 seconds.
    m_UIUpdateTimer += UPDATE_UI_PERIOD;
    RefreshText();
}

void DebugFPS::RefreshText() {
    int count = 0;
    float sum = 0;
    float smallest = 0;
    float largest = 0;
    // Slots fill from the front, so the first negative one ends the data. The position of
    // `m_Index` does not matter for a sum, minimum or maximum.
    for (; count < m_SampleCount && m_Samples[static_cast<size_t>(count)] >= 0; ++count) {
        const float sample = m_Samples[static_cast<size_t>(count)];
        sum += sample;
        smallest = count == 0 ? sample : std::min(smallest, sample);
        largest = count == 0 ? sample : std::max(largest, sample);
    }
    if (count == 0 || !m_FPSText) return;
    // Frames divided by total time, not the mean of the single rates: frames of 0.01 and 0.03
    // seconds give 50, where the mean of 100 and 33.3 would be 66.7.
    const float average = static_cast<float>(count) / sum;
    // The limits are exclusive, so exactly 24 is already yellow and exactly 14 is red.
    const Color color = average > 24 ? Color{0, 1, 0, 1} : average > 14 ? Color{1, 0.92f, 0.016f, 1} : Color::Red;
    m_FPSText->SetColor(color);
    // The longest frame gives the lowest rate, so the brackets hold the minimum first, then the
    // maximum.
    m_FPSText->SetText(Concat(m_FpsPause, "FPS ", Format(DISPLAY_STRING, average), " (",
                              Format(DISPLAY_STRING, 1 / largest), ",", Format(DISPLAY_STRING, 1 / smallest), ")"));
}

void DebugFPS::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::SettingUp) Show(false);
    // Has the same effect as `Show(true)`. Other room states change nothing here.
    if (data.State == RoomStates::Pre) m_TryShow = true;
}

void DebugFPS::UpdatePauseSymbol() {
    const bool battleMenu = MenuManager::Exists() && MenuManager::Instance()->IsMenuTypeOpen<IBattleMenu>();
    // Only the prefix changes here; it appears with the next `RefreshText`.
    m_FpsPause = battleMenu ? m_FpsPauseSymbol : "";
}

const std::string& DebugFPS::Text() const {
    return m_FPSText ? m_FPSText->GetText() : Empty();
}

bool DebugFPS::IsShowing() const {
    // Visibility is read from the scene object and not kept in a field. Without a canvas the
    // answer is false.
    return m_Canvas && m_Canvas->GetSceneObject()->ActiveSelf();
}

void DebugFPS::SetCanvasShown(bool shown) const {
    if (m_Canvas) m_Canvas->GetSceneObject()->SetActive(shown);
}

void DebugFPS2::Awake() {
    // The container starts hidden.
    if (m_Container) m_Container->SetActive(false);
}
