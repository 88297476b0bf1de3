/*
 * Lists what the hero carries as cards in three groups, abilities, consumables and perks, and
 * shows or hides each group. UpdateAbilityMenu is the one way to rebuild the list: it empties it,
 * fills the groups in turn and then settles which notice text is shown. Ability cards come from a
 * pool and are reused, while consumable and perk cards are instantiated and destroyed with each
 * rebuild. The three shown flags outlast a rebuild, so a hidden group stays hidden until it is
 * switched on or HandleOpen resets it. Opening and closing the panel is animated separately by two
 * controllers.
 */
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
#include "meta/outfits/outfit_perk_data.h"
#include "meta/outfits/perk_director.h"
#include "run/ui/pause_perk_widget.h"
#include "run/ui/upgrade_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(PlayerAbilitiesWidget) {
    QUOR_FIELDS(m_OpenController, m_CloseController, m_PlayerAbilitiesPanel, m_PlayerAbilitiesButton, m_AbilityGrid,
                m_NoAbilitiesText, m_AllHiddenText, m_OpenOnStart, m_AbilityDataIdsToHide, m_AbilityWidgetTemplate,
                m_PauseConsumableWidgetTemplate, m_PausePerkWidgetTemplate);
}

namespace {
/// A card of `cardTemplate` in `grid` for each item, set up by `setup` and kept in `cards`; the template is shown
/// only while it is copied.
template <class TCard, class Items, class Setup>
void MakeCards(const Ref<TCard>& cardTemplate, const Ref<engine::SceneObject>& grid, const Items& items, bool shown,
               std::vector<Ref<TCard>>& cards, Setup setup) {
    cardTemplate->GetSceneObject()->SetActive(true);
    // Without a grid the cards are placed beside their template.
    const auto parent = grid ? grid->GetTransform() : cardTemplate->GetTransform()->Parent();
    for (const auto& item : items) {
        const auto card = engine::Instantiate(cardTemplate, parent);
        setup(*card, item);
        // The cards of a hidden group are made all the same, but inactive. Switching the group on
        // later then needs no rebuild.
        card->GetSceneObject()->SetActive(shown);
        cards.push_back(card);
    }
    cardTemplate->GetSceneObject()->SetActive(false);
}

template <class TCard>
void DestroyCards(const Ref<TCard>& cardTemplate, std::vector<Ref<TCard>>& cards) {
    for (const auto& card : cards) engine::Destroy(card->GetSceneObject());
    if (cardTemplate) cardTemplate->GetSceneObject()->SetActive(false);
    cards.clear();
}
} // namespace

void PlayerAbilitiesWidget::Awake() {
    if (m_PlayerAbilitiesButton)
        m_PlayerAbilitiesButton->RegisterOnActivePressed(Bind(this, &PlayerAbilitiesWidget::ToggleAcquiredAbilities));
    // With no separate panel, the controllers animate the widget's own object.
    const auto panel = m_PlayerAbilitiesPanel ? m_PlayerAbilitiesPanel : GetSceneObject();
    m_OpenController->Initialize(panel);
    m_CloseController->Initialize(panel);
    // The panel is switched off only when the closing animation has ended, so that it stays
    // visible while it plays. Until then IsPanelShown still answers true.
    m_CloseController->RegisterActionOnEnd(Bind(this, [this] {
        if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(false);
    }));
    ShowRestingState();
}

void PlayerAbilitiesWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OpenController, m_CloseController});
}

// A missing panel counts as not shown, so ToggleAcquiredAbilities then takes its opening branch on
// each press.
bool PlayerAbilitiesWidget::IsPanelShown() const {
    return m_PlayerAbilitiesPanel && m_PlayerAbilitiesPanel->ActiveSelf();
}

void PlayerAbilitiesWidget::ShowRestingState() {
    if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(m_OpenOnStart);
}

void PlayerAbilitiesWidget::HandleOpen() {
    // Set before the rebuild, which reads these flags to decide whether new cards start active.
    m_AbilitiesShown = m_ConsumablesShown = m_PerksShown = true;
    ShowRestingState();
    UpdateAbilityMenu();
}

void PlayerAbilitiesWidget::HandleClose() {
    if (m_PlayerAbilitiesPanel) {
        // Brings the panel back to the state named by m_OpenOnStart, this time with animation. For
        // example, with m_OpenOnStart false and the panel opened by its button, the closing
        // controller plays and its end action hides the panel. The cards go at once, without
        // waiting for that.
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
    // The fill methods append to the lists, so without clearing first each rebuild would list
    // everything twice. The notice texts come last because they depend on all three lists.
    CleanUp();
    UpdateAbilities();
    UpdateConsumables();
    UpdatePerks();
    ShowWhatIsHidden();
}

bool PlayerAbilitiesWidget::HoldsAny() const {
    return !m_AquiredAbilityDataList.empty() || !m_PauseConsumableWidgetsList.empty() ||
           !m_PausePerkWidgetsList.empty();
}

bool PlayerAbilitiesWidget::ShowsAny() const {
    return (m_AbilitiesShown && !m_AquiredAbilityDataList.empty()) ||
           (m_ConsumablesShown && !m_PauseConsumableWidgetsList.empty()) ||
           (m_PerksShown && !m_PausePerkWidgetsList.empty());
}

// The two texts exclude each other. Holding two abilities and one perk with both of those groups
// off gives HoldsAny true and ShowsAny false, so the all-hidden text appears; holding nothing
// shows the no-abilities text whatever the filters say.
void PlayerAbilitiesWidget::ShowWhatIsHidden() {
    const bool holds = HoldsAny();
    if (m_NoAbilitiesText) m_NoAbilitiesText->SetActive(!holds);
    if (m_AllHiddenText) m_AllHiddenText->SetActive(holds && !ShowsAny());
}

void PlayerAbilitiesWidget::UpdateAbilities() {
    // Made on first use, from the stored run: a resumed run shows its abilities before it has gained another.
    // A stacked ability is one card, whose badge tells how many copies the hero holds: a card for each copy, each
    // with that same count, read as twice the copies.
    const auto manager = Director::GetOrCreate<AbilityManager>();
    if (manager) {
        for (const auto& [id, count] : manager->AbilityCounts()) {
            Ref<AbilityData> ability;
            // Left out are abilities with a count below 1, IDs that the ability table does not
            // know, and those named in m_AbilityDataIdsToHide.
            if (count < 1 || !AbilityDB::TryGet(id, ability) ||
                std::ranges::find(m_AbilityDataIdsToHide, id) != m_AbilityDataIdsToHide.end())
                continue;
            m_AquiredAbilityDataList.push_back(ability);
        }
    }
    // Lower SortPriority comes first; equal priorities keep the order in which AbilityCounts gave
    // them.
    std::ranges::stable_sort(m_AquiredAbilityDataList, {}, [](const Ref<AbilityData>& a) { return a->SortPriority(); });
    for (const auto& ability : m_AquiredAbilityDataList)
        GetPooledCard()->Initialize(ability, Bind(this, &PlayerAbilitiesWidget::OnAbilityClicked));
    // Hiding has to wait until every card is handed out. GetPooledCard takes an inactive card as
    // free, so a card hidden inside the loop would be given to the next ability as well.
    if (!m_AbilitiesShown) ToggleAbilities(false);
}

// Hands out the first inactive card and marks it taken by activating it. After CleanUp the whole
// pool is inactive, so cards go out in index order and ability i gets card i, which
// ToggleAbilities relies on. The pool grows by one when no card is free and does not shrink.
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
    // Without a template or an inventory the group stays empty, which HoldsAny then counts as
    // holding no consumables.
    if (!m_PauseConsumableWidgetTemplate || !inventory) return;
    MakeCards(m_PauseConsumableWidgetTemplate, m_AbilityGrid, inventory->GetActiveConsumables(), m_ConsumablesShown,
              m_PauseConsumableWidgetsList, [this](PauseConsumableWidget& card, const auto& entry) {
                  card.Setup(entry.first, Bind(this, &PlayerAbilitiesWidget::OnConsumableClicked));
              });
}

void PlayerAbilitiesWidget::UpdatePerks() {
    if (!m_PausePerkWidgetTemplate) return;
    MakeCards(m_PausePerkWidgetTemplate, m_AbilityGrid, PerkDirector::Instance()->GetAllUnlockedPerks(), m_PerksShown,
              m_PausePerkWidgetsList, [this](PausePerkWidget& card, const Ref<OutfitPerkSetData>& perk) {
                  card.Setup(perk, Bind(this, &PlayerAbilitiesWidget::OnPerkClicked));
              });
}

void PlayerAbilitiesWidget::OnPerkClicked(const Ref<OutfitPerkSetData>& perk, const Ref<PausePerkWidget>& card) {
    if (perk && card) TooltipData::TryOpenMenu(perk->Ability(), card->TooltipTransform(), false);
}

void PlayerAbilitiesWidget::OnConsumableClicked(const Ref<ConsumableActiveData>& consumable,
                                                const Ref<PauseConsumableWidget>& card) {
    if (consumable && card) consumable->Consumable()->OpenTooltip(card->TooltipTransform());
}

void PlayerAbilitiesWidget::CleanUp() {
    // Ability cards are merely deactivated, which returns them to the pool; the other two groups'
    // cards are destroyed.
    for (const auto& card : m_AbilityWidgetPool) card->GetSceneObject()->SetActive(false);
    if (m_AbilityWidgetTemplate) m_AbilityWidgetTemplate->GetSceneObject()->SetActive(false);
    DestroyCards(m_PauseConsumableWidgetTemplate, m_PauseConsumableWidgetsList);
    DestroyCards(m_PausePerkWidgetTemplate, m_PausePerkWidgetsList);
    m_AquiredAbilityDataList.clear();
}

void PlayerAbilitiesWidget::ToggleAbilities(bool on) {
    m_AbilitiesShown = on;
    // The pool can be larger than the list after an earlier, longer one. With 5 pooled cards and 3
    // abilities, cards 0 to 2 are switched and 3 and 4 stay inactive; without the second bound,
    // switching on would bring up leftover cards.
    for (size_t i = 0; i < m_AbilityWidgetPool.size() && i < m_AquiredAbilityDataList.size(); ++i)
        m_AbilityWidgetPool[i]->GetSceneObject()->SetActive(on);
    ShowWhatIsHidden();
}

void PlayerAbilitiesWidget::ToggleConsumables(bool on) {
    m_ConsumablesShown = on;
    for (const auto& card : m_PauseConsumableWidgetsList) card->GetSceneObject()->SetActive(on);
    ShowWhatIsHidden();
}

void PlayerAbilitiesWidget::TogglePerks(bool on) {
    m_PerksShown = on;
    for (const auto& card : m_PausePerkWidgetsList) card->GetSceneObject()->SetActive(on);
    ShowWhatIsHidden();
}

void PlayerAbilitiesWidget::ToggleAcquiredAbilities() {
    // Closing leaves the cards in place, so they remain visible during the animation; the next
    // opening rebuilds them.
    if (IsPanelShown()) {
        m_CloseController->Play();
        return;
    }
    if (m_PlayerAbilitiesPanel) m_PlayerAbilitiesPanel->SetActive(true);
    // Unlike HandleOpen, this keeps the shown flags, so groups filtered out before stay hidden
    // when the panel is reopened.
    UpdateAbilityMenu();
    m_OpenController->Play();
}
