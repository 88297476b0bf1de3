/*
 * Ties a scene object to one feature and shows or hides it by the feature's status. Two messages
 * lead to the same check in OnMenuOpened: the opening of a menu, and a status change while a menu
 * is on top. The registrations last from Awake to OnDestroy, so a hidden object still hears the
 * change that shows it again.
 */
#include "liveops/features/ui_feature_controller.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"
#include "ui/tooltips/tooltip_data.h"

using FeatureStatus = FeatureTokenData::FeatureStatus;

bool UIFeatureController::TryGetFeatureTokenData(Ref<FeatureTokenData>& row) const {
    return FeatureTokenDB::TryGet(m_FeatureDataID, row);
}

// With no feature bound the answer is false. A disabled feature counts as locked, because
// GetCurStatus then returns the default passed here. A Hidden status is not Locked, so it gives
// false.
bool UIFeatureController::IsLocked() const {
    return !Key().empty() &&
           FeatureManager::Instance()->GetCurStatus(Key(), FeatureStatus::Locked) == FeatureStatus::Locked;
}

bool UIFeatureController::TryGetLockedTooltipData(Ref<TooltipData>& tooltip) const {
    return TooltipDB::TryGet(m_TooltipDataIDForLocked, tooltip);
}

void UIFeatureController::Awake() {
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &UIFeatureController::OnMenuOpened),
                                MenuMessage::CompletePriority::Last);
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &UIFeatureController::OnFeatureStatusChanged));
}

void UIFeatureController::OnDestroy() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &UIFeatureController::OnMenuOpened));
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &UIFeatureController::OnFeatureStatusChanged));
}

void UIFeatureController::OnMenuOpened(const GameMenu& menu) {
    Ref<FeatureTokenData> row;
    if (&menu.GetType() != m_HiddenCheckMenu.Value() || !TryGetFeatureTokenData(row)) return;
    // A feature whose default is Locked or Unlocked is left alone, so this controller hides only
    // objects whose feature starts out hidden.
    if (row->DefaultStatus() != FeatureStatus::Hidden) return;
    GetSceneObject()->SetActive(FeatureManager::Instance()->GetCurStatus(Key(), FeatureStatus::Hidden) !=
                                FeatureStatus::Hidden);
}

void UIFeatureController::OnFeatureStatusChanged(const FeatureMessageData& change) {
    if (change.FeatureKey != Key() || !MenuManager::Exists()) return;
    // The top menu is passed on as if it had just opened. If it is not the menu set in
    // m_HiddenCheckMenu, nothing changes until that menu opens.
    if (const Ref<GameMenu> top = MenuManager::Instance()->TopMenu()) OnMenuOpened(*top);
}

QUOR_REGISTER(UIFeatureController) {
    QUOR_FIELD(m_FeatureDataID).Mark(Data::Validate::String::ForeignKey<FeatureTokenDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_HiddenCheckMenu);
    QUOR_FIELD(m_TooltipDataIDForLocked).Mark(Data::Validate::String::ForeignKey<TooltipDB>(Data::Blanks::Allowed));
}
