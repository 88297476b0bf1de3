/*
 * Deals a wave's abilities as cards, lets the player take an exact number of them, and hands the
 * taken ones to the AbilityManager. Opening starts the pause, applies the look, rolls the
 * abilities and makes one card for each. The cards then report back through two events: one asks
 * whether another pick is allowed, the other moves the count that drives the counter text and the
 * continue button. Continuing grants the picks and records the offer with the battle, and closing
 * ends the pause and discards the cards.
 */
#include "run/ui/ability_selection_popup.h"

#include <algorithm>

#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "content/sprites/sprite_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "rooms/encounters/wave_ability_selection.h"
#include "run/account_battle.h"
#include "run/ui/ability_selection_records.h"
#include "run/ui/ability_selection_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(AbilitySelectionMenuData) {
    QUOR_FIELDS(Data);
}

QUOR_REGISTER(AbilitySelectionPopup) {
    QUOR_FIELDS(m_BannerImage, m_HeaderImage, m_SelectedCounterText, m_InfoButton, m_ContinueButton, m_RerollButton,
                m_LayoutRows, m_AbilitySelectionWidget);
}

void AbilitySelectionPopup::Awake() {
    BattleBaseMenu::Awake();
    if (m_InfoButton) m_InfoButton->RegisterOnActivePressed(Bind(this, &AbilitySelectionPopup::OnInfoClicked));
    if (m_ContinueButton) {
        m_ContinueButton->RegisterOnActivePressed(Bind(this, &AbilitySelectionPopup::OnContinueClicked));
        m_ContinueButton->RegisterOnInactivePressed(Bind(this, &AbilitySelectionPopup::OnContinueClickedInactive));
    }
    // The card in the scene is only a template: it stays hidden, and CreateAbilityItem makes
    // copies of it.
    if (m_AbilitySelectionWidget) m_AbilitySelectionWidget->GetSceneObject()->SetActive(false);
    if (m_RerollButton) m_RerollButton->GetSceneObject()->SetActive(false);
}

void AbilitySelectionPopup::OnOpenInternal(const Ref<AbilitySelectionMenuData>& menuData) {
    // OnRefocused comes through here too; without this return it would start the pause again and
    // set the count to 0 while cards are still selected.
    if (m_Initialized) return;
    m_PauseHandle.Start(0, false);
    const auto& data = menuData->Data;
    ApplyLook(*data);
    const int count = std::min(data->Options(), k_MAX_ABILITIES_TO_DISPLAY);
    // Rounds up so that the first row takes the odd card: 5 abilities give 3 and 2, and 8 give 4
    // and 4.
    m_NumPerRow = (count + 1) / 2;
    m_SelectedCount = 0;
    if (m_AbilityItems.empty()) {
        m_SelectedMax = data->Selections();
        m_RolledAbilities = Director::GetOrCreate<AbilityManager>()->Roll(data->AbilitySetID(), count, false);
        for (const auto& ability : m_RolledAbilities) CreateAbilityItem(ability);
    }
    if (m_ContinueButton) m_ContinueButton->SetActive(false);
    UpdateCounter();
    m_Initialized = true;
}

void AbilitySelectionPopup::ApplyLook(const WaveAbilitySelectionGroupData& data) {
    const auto look = data.VisData();
    m_TooltipData = look ? Ref<ITooltipData>(look->ToolTip()) : nullptr;
    if (m_InfoButton) m_InfoButton->GetSceneObject()->SetActive(static_cast<bool>(m_TooltipData));
    // Without a look the tooltip is already cleared and the info button hidden, while the banner
    // and header keep what they show.
    if (!look) return;
    Color colour;
    // The background colour is applied only along with a background image; the header colour does
    // not depend on one.
    if (!look->BackgroundImage().empty()) {
        SpriteUtil::SetImageSprite(m_BannerImage, look->BackgroundImage());
        if (m_BannerImage && look->TryGetBackgroundColour(colour)) m_BannerImage->SetColor(colour);
    }
    if (m_HeaderImage && look->TryGetHeaderColor(colour)) m_HeaderImage->SetColor(colour);
}

void AbilitySelectionPopup::CreateAbilityItem(const Ref<AbilityData>& ability) {
    // The card is not in the list yet, so the count is its index: with 3 per row, cards 0 to 2 go
    // to the first row and 3 onwards to the second.
    const bool firstRow = CountOf(m_AbilityItems) < m_NumPerRow;
    const auto& row = m_LayoutRows.at(firstRow ? 0 : 1);
    const auto card = engine::Instantiate(m_AbilitySelectionWidget, row->GetTransform());
    card->Initialize(ability);
    card->SelectionChanging += Bind(this, &AbilitySelectionPopup::OnSelectionChanging);
    card->SelectionChanged += Bind(this, &AbilitySelectionPopup::OnSelectionChanged);
    m_AbilityItems.push_back(card);
    // The copy is switched on last, once it has its ability and its handlers.
    card->GetSceneObject()->SetActive(true);
}

void AbilitySelectionPopup::OnSelectionChanging(SelectionChangingArg& arg) {
    // The answer goes back to the card through the argument; once the count reaches the maximum, a
    // further pick is refused.
    arg.CanSelect = CanSelectAbilities();
}

void AbilitySelectionPopup::OnSelectionChanged(bool selected) {
    m_SelectedCount += selected ? 1 : -1;
    UpdateCounter();
    if (m_ContinueButton) m_ContinueButton->SetActive(m_SelectedCount == m_SelectedMax);
}

void AbilitySelectionPopup::UpdateCounter() {
    if (m_SelectedCounterText)
        m_SelectedCounterText->SetText(std::to_string(m_SelectedCount) + "/" + std::to_string(m_SelectedMax));
}

void AbilitySelectionPopup::OnInfoClicked() {
    if (m_TooltipData && m_InfoButton) TooltipData::TryOpenMenu(m_TooltipData, m_InfoButton->GetTransform(), false);
}

void AbilitySelectionPopup::OnContinueClickedInactive() {
    const auto target = m_ContinueButton ? m_ContinueButton->GetTransform() : GetTransform();
    TooltipData::TryOpenMenu(
        TooltipData::CreateSimple("ToolTip_Title_2LittleAbilities", "ToolTip_Desc_2LittleAbilities"), target, false);
}

void AbilitySelectionPopup::OnContinueClicked() {
    // Granting needs the exact number; at any other count the press only shows the hint.
    if (m_SelectedCount != m_SelectedMax) return OnContinueClickedInactive();
    const auto abilities = Director::GetOrCreate<AbilityManager>();
    std::vector<std::string> dealt;
    OrderedSet<std::string> taken;
    // The record takes the whole deal in the order rolled, including what was left, so that the
    // picks can be marked within it.
    for (const auto& ability : m_RolledAbilities) dealt.push_back(ability->ID());
    for (const auto& card : m_AbilityItems) {
        if (!card->IsSelected()) continue;
        abilities->AddAbility(card->Ability());
        taken.insert(card->Ability()->ID());
    }
    // The abilities are granted above in any case; without an AccountBattle only the record is
    // skipped.
    if (const auto battle = Director::Get<AccountBattle>())
        battle->AddResultAbilitySelectionChoices(ResultAbilitySelectionDictionary::RollType::Events,
                                                 ResultAbilitySelectionChoice::CreateFinalRoll(dealt, taken));
    CloseMenu();
}

void AbilitySelectionPopup::OnClosedInternal() {
    m_PauseHandle.End();
    Reset();
}

void AbilitySelectionPopup::Reset() {
    // Both this flag and the card list must be cleared for a new deal: the flag lets the next
    // opening run, and the empty list makes it roll again.
    m_Initialized = false;
    for (const auto& card : m_AbilityItems)
        if (card) engine::Destroy(card->GetSceneObject());
    m_AbilityItems.clear();
}
