#pragma once

#include <vector>

#include "debug/playtesting/joystick_playtesting_data.h"
#include "run/room_locks.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

class JoystickPlaytestingMenu;
class MovementStick;
class UberButton;

namespace engine {
class Text;
} // namespace engine

/// One preset's button in the joystick test menu. A press makes its preset the stick's.
class JoystickPlaytestingWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(JoystickPlaytestingWidget);

public:
    void Setup(const JoystickPlaytestingData& data, const Ref<MovementStick>& vStick,
               const Ref<JoystickPlaytestingMenu>& menu, int index);
    void SetActiveWidget(bool isSelected);
    void OnJoystickTemplateButtonPressed();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    int Index() const { return m_Index; }

private:
    void Awake() override;

    Ref<UberButton> m_JoystickTemplateButton;
    Ref<engine::Text> m_ButtonText;
    Ref<RizevController> m_SelectedController = New<RizevController>();
    Ref<RizevController> m_UnSelectedController = New<RizevController>();

    JoystickPlaytestingData m_Data;
    Ref<MovementStick> m_VStick;
    Ref<JoystickPlaytestingMenu> m_Menu;
    int m_Index = -1;
};

/// A development overlay over the battle that switches the movement stick between the designers' presets. The chosen
/// preset is kept while the menu is closed, so the battle's HUD applies it again at each opening.
class JoystickPlaytestingMenu : public OverlayMenuT<NullMenuData>, public IGateLock {
    QUOR_TYPE(JoystickPlaytestingMenu);

public:
    int SelectedWidgetIndex() const { return m_SelectedWidgetIndex; }
    void SetSelectedWidgetIndex(int index) { m_SelectedWidgetIndex = index; }
    const std::vector<Ref<JoystickPlaytestingWidget>>& Widgets() const { return m_JoystickWidgets; }

    void Refresh();
    void UpdateList();
    /// Clamps the index to 0 and the number of presets; that number selects no preset and leaves the stick alone.
    void UpdateSelectedJoystickPreset(int index);
    void SetSelectedJoystickPreset();
    void CleanUp();

protected:
    void OnOpen(const Ref<NullMenuData>& menuData) override;

private:
    std::vector<JoystickPlaytestingData> m_JoystickPresets;
    Ref<engine::SceneObject> m_JoystickButtonExample;
    Ref<engine::SceneObject> m_PanelsContainer;

    Ref<MovementStick> m_VStick;
    std::vector<Ref<JoystickPlaytestingWidget>> m_JoystickWidgets;
    int m_SelectedWidgetIndex = -1;
};
