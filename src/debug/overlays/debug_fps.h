#pragma once

#include <string>
#include <vector>

#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

class GameMenu;

namespace engine {
class Canvas;
class Text;
} // namespace engine

/// A frame-rate counter: the average, lowest and highest rate of the last frames, refreshed once a second and
/// coloured by the average. It hides while a state changes or a room is set up, and marks its text while a battle
/// menu is open. The samples are shared by every counter.
class DebugFPS : public engine::Behaviour, public IUpdatable {
    QUOR_TYPE(DebugFPS);

public:
    static constexpr const char* DISPLAY_STRING = "{0:F0}";
    static constexpr int MIN_SAMPLES = 30;
    static constexpr int MAX_SAMPLES = 90;
    static constexpr float UPDATE_UI_PERIOD = 1.0f;

    static int SampleCount() { return m_SampleCount; }
    /// At least `MIN_SAMPLES`; a change empties the samples that no longer fit or are new.
    static void SetSampleCount(int count);
    static void ResetSamples();
    static const std::vector<float>& Samples() { return m_Samples; }

    void Show(bool alive);
    void OnUpdate(double deltaTime) override;
    const std::string& Text() const;
    bool IsShowing() const;
    /// Where it shows, in place of what its scene sets.
    void SetDisplay(const Ref<engine::Canvas>& canvas, const Ref<engine::Text>& text) {
        m_Canvas = canvas;
        m_FPSText = text;
        SetCanvasShown(false);
    }

    void OnGameStateTransitionStarted(const GameStateMessage::StateChange&) { Show(false); }
    void OnGameStateTransitionFinished(const GameStateMessage::StateChange&) { m_TryShow = true; }
    void OnApplicationPaused(const GameStateMessage::Pause& pause) { Show(!pause.Paused); }
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnMenuOpened(const Ref<GameMenu>&) { UpdatePauseSymbol(); }
    void OnMenuClosed(const Ref<GameMenu>&) { UpdatePauseSymbol(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshText();
    void UpdatePauseSymbol();
    void SetCanvasShown(bool shown) const;

    static inline int m_SampleCount = MAX_SAMPLES;
    static inline std::vector<float> m_Samples = std::vector<float>(MAX_SAMPLES, -1.0f);
    static inline int m_Index = 0;
    static constexpr const char* m_FpsPauseSymbol = "#";

    Ref<engine::Canvas> m_Canvas;
    Ref<engine::Text> m_FPSText;
    bool m_TryShow = false;
    float m_TimeLastFrame = -1;
    float m_UIUpdateTimer = -1;
    std::string m_FpsPause;
};

/// A second counter's frame, hidden from the start; nothing fills it.
class DebugFPS2 : public engine::Behaviour {
    QUOR_TYPE(DebugFPS2);

private:
    void Awake() override;

    Ref<engine::SceneObject> m_Container;
    Ref<engine::Text> m_Text;
    Ref<engine::Text> m_Text2;
};
