#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Canvas;
class Text;
} // namespace engine

/// A small overlay of the debug line and live readouts (screen or time scale, network, downloads, room, chapter, seed,
/// music) that testers switch on and off. It lasts for the whole process once made, and starts hidden.
class DebugHUD : public engine::Behaviour {
    QUOR_TYPE(DebugHUD);

public:
    /// Flips the visibility and applies it.
    static void ShowHUD();
    static void SetDebugHudValue(bool value);
    /// The visibility that is applied: true means shown.
    static bool IsShownWhenApplied() { return s_HideHUD; }

    void ToggleHud();
    bool IsShowing() const;

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnCheatHideCalled() { ToggleHud(); }
    void Refresh();
    void RefreshRoomLines();
    static void ShowLine(const Ref<engine::Text>& text, bool shown);

    /// The handlers told of every change of the visibility.
    using OnCheatCalled = engine::Event<>;

    static inline bool s_HideHUD = true;
    static OnCheatCalled& OnCheatHide();

    Ref<engine::Canvas> m_Canvas;
    Ref<engine::Text> m_SloMeText;
    Ref<engine::Text> m_DebugText;
    Ref<engine::Text> m_DebugText2;
    Ref<engine::Text> m_DebugText3;
    Ref<engine::Text> m_DebugText4;
    int m_TimeSlice = -1;
};
