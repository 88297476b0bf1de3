#include "run/ui/upgrade_widget.h"

#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "content/sprites/sprite_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/pause_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(UpgradeWidget) {
    QUOR_FIELDS(m_SelectButton, m_DescriptionButton, m_Sprite, m_DisplayName, m_Description, m_Count, m_Graphics);
}

void UpgradeWidget::Awake() {
    if (m_SelectButton) m_SelectButton->Clicked += Bind(this, &UpgradeWidget::OnSelectButtonPressed);
    if (m_DescriptionButton) m_DescriptionButton->Clicked += Bind(this, &UpgradeWidget::OnSelectButtonPressed);
}

Ref<engine::Transform> UpgradeWidget::TooltipTransform() const {
    return m_SelectButton ? m_SelectButton->GetTransform() : GetTransform();
}

void UpgradeWidget::Initialize(const Ref<AbilityData>& ability, const OnClickDelegate& callback) {
    m_Clicked = false;
    m_Data = ability;
    m_OnClickCallback = callback;
    if (!ability) return;
    SpriteUtil::SetImageSprite(m_Sprite, ability->SpriteName());
    if (m_DisplayName) m_DisplayName->SetText(ability->LocalizedName());
    if (m_Description) m_Description->SetText(ability->LocalizedDescription());
    int count = 0;
    if (const auto manager = Director::Get<AbilityManager>();
        manager && GameStateManager::IsGameState(GameState::Battle) && manager->HasAbility(ability->ID()))
        count = manager->GetAbilityCount(ability->ID());
    if (m_Count) m_Count->SetText(std::to_string(count));
    using Special = AbilityData::AbilitySpecialType;
    for (const auto& graphic : m_Graphics) {
        if (!graphic) continue;
        switch (ability->SpecialType()) {
            case Special::NPCDemon: graphic->ChangeFilter(GraphicFilter::Instance()->RedCardFilter()); break;
            case Special::NPCAngel: graphic->ChangeFilter(GraphicFilter::Instance()->GreenCardFilter()); break;
            case Special::None: graphic->ChangeDefaultFilter(); break;
        }
    }
}

bool TakeCardPress(bool& clicked) {
    const auto menus = MenuManager::Instance();
    const bool listOpen = menus->IsMenuOpen<PauseMenu>() || menus->IsMenuTypeOpen<BattleCompleteMenu>();
    if (clicked && !listOpen) return false;
    clicked = true;
    return true;
}

void UpgradeWidget::OnSelectButtonPressed() {
    if (!TakeCardPress(m_Clicked)) return;
    if (m_OnClickCallback) return m_OnClickCallback(m_Data, this);
    if (m_Data) TooltipData::TryOpenMenu(m_Data, TooltipTransform(), false);
}
