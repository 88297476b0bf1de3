/*
 * Shows an ability as a card with its face, the number already held and a colour filter, and
 * passes presses on. Initialize stores the ability and callback that OnPressed later uses, so a
 * new call replaces both.
 */
#include "run/ui/upgrade_widget.h"

#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(UpgradeWidget) {
    QUOR_FIELDS(m_Count, m_CountBadge, m_Graphics);
}

void UpgradeWidget::Initialize(const Ref<AbilityData>& ability, const OnClickDelegate& callback) {
    Rearm();
    m_Data = ability;
    m_OnClickCallback = callback;
    // Without an ability the old face stays, but the callback is already stored and a press hands
    // it a null ability.
    if (!ability) return;
    SetFace(ability->SpriteName(), ability->LocalizedName(), ability->LocalizedDescription());
    // Stays 0 outside the battle state, without a manager, or for an ability not held; the badge
    // is then hidden.
    int count = 0;
    if (const auto manager = Director::Get<AbilityManager>();
        manager && GameStateManager::IsGameState(GameState::Battle) && manager->HasAbility(ability->ID()))
        count = manager->GetAbilityCount(ability->ID());
    if (m_Count) m_Count->SetText(std::to_string(count));
    // Falls back to the count text's own object when no badge is set.
    if (const Ref<engine::SceneObject> badge = m_CountBadge ? m_CountBadge
                                               : m_Count    ? m_Count->GetSceneObject()
                                                            : nullptr)
        badge->SetActive(count > 0);
    using Special = AbilityData::AbilitySpecialType;
    for (const auto& graphic : m_Graphics) {
        if (!graphic) continue;
        switch (ability->SpecialType()) {
            case Special::NPCDemon: graphic->ChangeFilter(GraphicFilter::Instance()->RedCardFilter()); break;
            case Special::NPCAngel: graphic->ChangeFilter(GraphicFilter::Instance()->GreenCardFilter()); break;
            // Restores the default, so a card that showed a special ability before does not keep
            // its filter.
            case Special::None: graphic->ChangeDefaultFilter(); break;
        }
    }
}

void UpgradeWidget::Initialize(const std::vector<Ref<AbilityData>>& abilities, const OnClickDelegate& callback) {
    for (const Ref<AbilityData>& ability : abilities) Initialize(ability, callback);
}

void UpgradeWidget::OnPressed() {
    // A callback takes the press over entirely; the tooltip opens only without one.
    if (m_OnClickCallback) return m_OnClickCallback(m_Data, this);
    if (m_Data) TooltipData::TryOpenMenu(m_Data, TooltipTransform(), false);
}
