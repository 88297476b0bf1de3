/*
 * Shows one button for each joystick preset and gives the chosen preset to the battle's movement
 * stick. OnOpen() takes the stick from the HUD, rebuilds the buttons and applies the kept choice,
 * in that order, because Setup() hands the stick to each widget and the selection walks the
 * finished list. A press travels from the widget to the menu as an index, and the menu then
 * updates all the buttons.
 */
#include "debug/battle/joystick_playtesting_menu.h"

#include <algorithm>

#include "combat/player/movement_stick.h"
#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(JoystickPlaytestingWidget) {
    QUOR_FIELDS(m_JoystickTemplateButton, m_ButtonText, m_SelectedController, m_UnSelectedController);
}

QUOR_REGISTER(JoystickPlaytestingMenu) {
    QUOR_FIELDS(m_JoystickPresets, m_JoystickButtonExample, m_PanelsContainer);
}

// The preset buttons.

void JoystickPlaytestingWidget::Awake() {
    // The button may be left out of the layout, but both controllers are used unchecked and must
    // be there.
    if (m_JoystickTemplateButton)
        m_JoystickTemplateButton->RegisterOnActivePressed(
            Bind(this, &JoystickPlaytestingWidget::OnJoystickTemplateButtonPressed));
    m_SelectedController->Initialize(GetSceneObject());
    m_UnSelectedController->Initialize(GetSceneObject());
}

void JoystickPlaytestingWidget::Setup(const JoystickPlaytestingData& data, const Ref<MovementStick>& vStick,
                                      const Ref<JoystickPlaytestingMenu>& menu, int index) {
    m_Data = data;
    m_VStick = vStick;
    m_Menu = menu;
    m_Index = index;
    if (m_ButtonText) m_ButtonText->SetText(data.Name);
    // Starts as unselected; the menu's next selection pass marks the chosen one.
    SetActiveWidget(false);
}

void JoystickPlaytestingWidget::SetActiveWidget(bool isSelected) {
    (isSelected ? m_SelectedController : m_UnSelectedController)->Play();
}

void JoystickPlaytestingWidget::OnJoystickTemplateButtonPressed() {
    if (m_Menu) m_Menu->UpdateSelectedJoystickPreset(m_Index);
}

void JoystickPlaytestingWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_SelectedController);
    controllers.push_back(m_UnSelectedController);
}

// The menu.

void JoystickPlaytestingMenu::OnOpen(const Ref<NullMenuData>&) {
    Ref<BattleHUDMenu> hud;
    // Without a battle HUD there is no stick to fetch, so the old list and choice stay as they
    // are.
    if (!MenuManager::Instance()->TryGetMenu(hud)) return;
    m_VStick = hud->VStick();
    CleanUp();
    UpdateList();
    // On a first opening the index may still be -1, which the clamp turns into 0, the first
    // preset.
    UpdateSelectedJoystickPreset(m_SelectedWidgetIndex);
}

void JoystickPlaytestingMenu::Refresh() {
    CleanUp();
    UpdateList();
}

void JoystickPlaytestingMenu::CleanUp() {
    for (const Ref<JoystickPlaytestingWidget>& widget : m_JoystickWidgets) {
        // Destroys the whole copied object and not just its widget component. The example is not
        // in this list and survives.
        if (widget) engine::Destroy(widget->GetSceneObject());
    }
    m_JoystickWidgets.clear();
}

void JoystickPlaytestingMenu::UpdateList() {
    if (!m_JoystickButtonExample) return;
    // Active only while it is copied, so that the copies are active and the example itself stays
    // hidden.
    m_JoystickButtonExample->SetActive(true);
    for (int index = 0; index < CountOf(m_JoystickPresets); ++index) {
        const Ref<engine::SceneObject> copy = engine::Instantiate(
            m_JoystickButtonExample, m_PanelsContainer ? m_PanelsContainer->GetTransform() : nullptr);
        // Named for its preset, so that a play-test script can find it.
        copy->SetName(m_JoystickPresets[index].Name);
        const auto widget = copy->GetComponent<JoystickPlaytestingWidget>();
        if (!widget) continue;
        widget->Setup(m_JoystickPresets[index], m_VStick, this, index);
        m_JoystickWidgets.push_back(widget);
    }
    m_JoystickButtonExample->SetActive(false);
}

void JoystickPlaytestingMenu::UpdateSelectedJoystickPreset(int index) {
    // With four buttons, 9 becomes 4, an index that the selection loop does not reach, so all four
    // show as unselected.
    m_SelectedWidgetIndex = std::clamp(index, 0, CountOf(m_JoystickWidgets));
    SetSelectedJoystickPreset();
}

void JoystickPlaytestingMenu::SetSelectedJoystickPreset() {
    // A negative index can come from the field's initial value or from SetSelectedWidgetIndex(),
    // neither of which is clamped.
    if (m_SelectedWidgetIndex < 0) return;
    for (int index = 0; index < CountOf(m_JoystickWidgets); ++index) {
        const bool selected = index == m_SelectedWidgetIndex;
        m_JoystickWidgets[index]->SetActiveWidget(selected);
        if (selected && m_VStick && index < CountOf(m_JoystickPresets))
            m_VStick->UpdateStickSettings(m_JoystickPresets[index]);
    }
}
