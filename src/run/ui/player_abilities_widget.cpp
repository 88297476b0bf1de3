#include "run/ui/player_abilities_widget.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "items/consumables/consumable_data.h"
#include "items/consumables/pause_consumable_widget.h"
#include "run/ui/upgrade_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(PlayerAbilitiesWidget) {
    QUOR_FIELDS(m_OpenController, m_CloseController, m_PlayerAbilitiesPanel, m_PlayerAbilitiesButton, m_AbilityGrid,
                m_NoAbilitiesText, m_OpenOnStart, m_AbilityDataIdsToHide, m_AbilityWidgetTemplate,
                m_PauseConsumableWidgetTemplate);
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
    m_AbilitiesShown = m_ConsumablesShown = m_PerksShown = true;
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
    // Made on first use, from the stored run: a resumed run shows its abilities before it has gained another.
    const auto manager = Director::GetOrCreate<AbilityManager>();
    if (manager) {
        for (const auto& [id, count] : manager->AbilityCounts()) {
            Ref<AbilityData> ability;
            if (!AbilityDB::TryGet(id, ability) ||
                std::ranges::find(m_AbilityDataIdsToHide, id) != m_AbilityDataIdsToHide.end())
                continue;
            for (int i = 0; i < count; ++i) m_AquiredAbilityDataList.push_back(ability);
        }
    }
    std::ranges::stable_sort(m_AquiredAbilityDataList, {}, [](const Ref<AbilityData>& a) { return a->SortPriority(); });
    for (const auto& ability : m_AquiredAbilityDataList)
        GetPooledCard()->Initialize(ability, Bind(this, &PlayerAbilitiesWidget::OnAbilityClicked));
    if (!m_AbilitiesShown) ToggleAbilities(false);
    UpdateConsumables();
    // TODO(run): owed to "Features in battle": a PausePerkWidget card for each of PerkDirector::GetAllUnlockedPerks.
    const bool heldNone = (!manager || manager->AbilityCounts().empty()) && m_PauseConsumableWidgetsList.empty();
    if (m_NoAbilitiesText) m_NoAbilitiesText->SetActive(heldNone);
}

Ref<UpgradeWidget> PlayerAbilitiesWidget::GetPooledCard() {
    for (const auto& card : m_AbilityWidgetPool) {
        if (card->GetSceneObject()->ActiveSelf()) continue;
        card->GetSceneObject()->SetActive(true);
        return card;
    }
    m_AbilityWidgetTemplate->GetSceneObject()->SetActive(true);
    const auto parent =
        m_AbilityGrid ? m_AbilityGrid->GetTransform() : m_AbilityWidgetTemplate->GetTransform()->Parent();
    const auto card = engine::Instantiate(m_AbilityWidgetTemplate, parent);
    m_AbilityWidgetPool.push_back(card);
    m_AbilityWidgetTemplate->GetSceneObject()->SetActive(false);
    return card;
}

void PlayerAbilitiesWidget::OnAbilityClicked(const Ref<AbilityData>& ability, const Ref<UpgradeWidget>& card) {
    if (ability && card) TooltipData::TryOpenMenu(ability, card->TooltipTransform(), false);
}

void PlayerAbilitiesWidget::UpdateConsumables() {
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    if (!m_PauseConsumableWidgetTemplate || !inventory) return;
    m_PauseConsumableWidgetTemplate->GetSceneObject()->SetActive(true);
    const auto parent =
        m_AbilityGrid ? m_AbilityGrid->GetTransform() : m_PauseConsumableWidgetTemplate->GetTransform()->Parent();
    for (const auto& [active, count] : inventory->GetActiveConsumables()) {
        const auto card = engine::Instantiate(m_PauseConsumableWidgetTemplate, parent);
        card->Setup(active, Bind(this, &PlayerAbilitiesWidget::OnConsumableClicked));
        card->GetSceneObject()->SetActive(m_ConsumablesShown);
        m_PauseConsumableWidgetsList.push_back(card);
    }
    m_PauseConsumableWidgetTemplate->GetSceneObject()->SetActive(false);
}

void PlayerAbilitiesWidget::OnConsumableClicked(const Ref<ConsumableActiveData>& consumable,
                                                const Ref<PauseConsumableWidget>& card) {
    if (consumable && card) consumable->Consumable()->OpenTooltip(card->TooltipTransform());
}

void PlayerAbilitiesWidget::CleanUp() {
    for (const auto& card : m_AbilityWidgetPool) card->GetSceneObject()->SetActive(false);
    if (m_AbilityWidgetTemplate) m_AbilityWidgetTemplate->GetSceneObject()->SetActive(false);
    for (const auto& card : m_PauseConsumableWidgetsList) engine::Destroy(card->GetSceneObject());
    if (m_PauseConsumableWidgetTemplate) m_PauseConsumableWidgetTemplate->GetSceneObject()->SetActive(false);
    m_AquiredAbilityDataList.clear();
    m_PauseConsumableWidgetsList.clear();
}

void PlayerAbilitiesWidget::ToggleAbilities(bool on) {
    m_AbilitiesShown = on;
    for (size_t i = 0; i < m_AbilityWidgetPool.size() && i < m_AquiredAbilityDataList.size(); ++i)
        m_AbilityWidgetPool[i]->GetSceneObject()->SetActive(on);
}

void PlayerAbilitiesWidget::ToggleConsumables(bool on) {
    m_ConsumablesShown = on;
    for (const auto& card : m_PauseConsumableWidgetsList) card->GetSceneObject()->SetActive(on);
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
