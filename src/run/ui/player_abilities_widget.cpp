#include "run/ui/player_abilities_widget.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(PlayerAbilitiesWidget) {
    QUOR_FIELDS(m_OpenController, m_CloseController, m_PlayerAbilitiesPanel, m_PlayerAbilitiesButton, m_AbilityGrid,
                m_NoAbilitiesText, m_OpenOnStart, m_AbilityDataIdsToHide);
}

void PlayerAbilitiesWidget::Awake() {
    if (m_PlayerAbilitiesButton)
        m_PlayerAbilitiesButton->RegisterOnActivePressed(Bind(this, &PlayerAbilitiesWidget::ToggleAcquiredAbilities));
    const auto panel = m_PlayerAbilitiesPanel ? m_PlayerAbilitiesPanel : GetSceneObject();
    m_OpenController->Initialize(panel);
    m_CloseController->Initialize(panel);
    m_CloseController->RegisterActionOnEnd(Bind(this, [this] {
        if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(false);
    }));
    ShowRestingState();
}

void PlayerAbilitiesWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OpenController, m_CloseController});
}

bool PlayerAbilitiesWidget::IsPanelShown() const {
    return m_PlayerAbilitiesPanel && m_PlayerAbilitiesPanel->ActiveSelf();
}

void PlayerAbilitiesWidget::ShowRestingState() {
    if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(m_OpenOnStart);
}

void PlayerAbilitiesWidget::HandleOpen() {
    ShowRestingState();
    UpdateAbilityMenu();
}

void PlayerAbilitiesWidget::HandleClose() {
    if (m_PlayerAbilitiesPanel) {
        if (!IsPanelShown() && m_OpenOnStart) {
            m_PlayerAbilitiesPanel->SetActive(true);
            m_OpenController->Play();
        } else if (IsPanelShown() && !m_OpenOnStart) {
            m_CloseController->Play();
        }
    }
    CleanUp();
}

void PlayerAbilitiesWidget::UpdateAbilityMenu() {
    CleanUp();
    // TODO(combat/abilities): an UpgradeWidget card, pooled, for each copy of each ability that the AbilityManager
    // counts and the ability table holds, but for m_AbilityDataIdsToHide, ordered by SortPriority.
    // TODO(items/consumables): a PauseConsumableWidget card for each active consumable of the inventory.
    // TODO(meta): a PausePerkWidget card for each perk that the perk director reports unlocked.
    // Until then nothing is listed, which the panel says.
    Core::DebugUtil::LogOnce("[PlayerAbilitiesWidget] Abilities, consumables and perks are not listed yet");
    if (m_NoAbilitiesText) m_NoAbilitiesText->SetActive(true);
}

void PlayerAbilitiesWidget::CleanUp() {
    m_AbilitiesShown = m_ConsumablesShown = m_PerksShown = true;
}

void PlayerAbilitiesWidget::ToggleAbilities(bool on) {
    m_AbilitiesShown = on;
}

void PlayerAbilitiesWidget::ToggleConsumables(bool on) {
    m_ConsumablesShown = on;
}

void PlayerAbilitiesWidget::TogglePerks(bool on) {
    m_PerksShown = on;
}

void PlayerAbilitiesWidget::ToggleAcquiredAbilities() {
    if (IsPanelShown()) {
        m_CloseController->Play();
        return;
    }
    if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(true);
    UpdateAbilityMenu();
    m_OpenController->Play();
}
