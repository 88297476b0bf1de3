/*
 * Drives one button of the navigation bar, which shows one of three looks: selected, deselected or
 * locked. Initialize supplies the label and the menu type, and UpdateButtons picks the look by
 * comparing that type with the menu on top. A press goes through the same lock and requirement
 * checks and ends in a tooltip or in the menu.
 */
#include "hub/nav_button_widget.h"

#include "account/quor_account.h"
#include "core/localization/loc_util.h"
#include "data/requirements/requirement_db.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/ui_feature_controller.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(NavButtonWidget) {
    QUOR_FIELDS(m_NavText, m_Button, m_RequirementID, m_Selected, m_Deselected, m_Locked);
}

void NavButtonWidget::Initialize(const BottomOverlayMenu::NavButtonSetup& setup) {
    // The setup is kept because GetState uses its label key as the breadcrumb tag.
    m_Setup = setup;
    LocUtil::LocalizeAndAssignText(m_NavText, setup.LocName);
    m_Type = setup.Type.Value();
}

bool NavButtonWidget::GetState(std::string_view stateName) const {
    return QuorAccount::Breadcrumbs()->GetCustomTagState(m_Setup.LocName, stateName);
}

void NavButtonWidget::UpdateButtons(const GameMenu& topMenu) {
    const bool usable = MeetsRequirement() && !IsFeatureLocked();
    m_Button->SetActive(usable);
    // Being unusable outranks being selected, so a locked button looks locked even while its own
    // menu is on top. The types are compared by address, so a menu of a derived type does not
    // count as this one.
    const auto& look = !usable ? m_Locked : m_Type == &topMenu.GetType() ? m_Selected : m_Deselected;
    // The other looks are stopped before the chosen one plays, since all three are set up on the
    // same button object.
    for (const auto& other : {m_Selected, m_Deselected, m_Locked}) {
        if (other != look) other->Stop();
    }
    look->Play();
}

void NavButtonWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_Selected, m_Deselected, m_Locked});
}

void NavButtonWidget::OnButtonClicked() {
    // The feature lock comes first, so when both checks fail the player sees the unlock tooltip
    // and not the offline one. A lock implies that the controller exists, which is why it is used
    // without a null check.
    if (IsFeatureLocked()) {
        Ref<TooltipData> tooltip;
        if (m_UIFeatureController->TryGetLockedTooltipData(tooltip))
            TooltipData::TryOpenMenu(tooltip, GetTransform(), false);
    } else if (!MeetsRequirement()) {
        TooltipData::TryOpenMenu(TooltipData::Offline(), GetTransform(), false);
    } else if (m_Type && m_Type->IsA(TypeOf<GameMenu>()) && !MenuManager::Instance()->IsMenuOnTopOfStack(*m_Type)) {
        MenuManager::Instance()->OpenMenu(*m_Type);
    }
}

void NavButtonWidget::Awake() {
    m_Button->RegisterOnActivePressed(Bind(this, &NavButtonWidget::OnButtonClicked));
    // UpdateButtons makes an unusable button inactive, so this second registration is what lets
    // its presses reach the explanations in OnButtonClicked.
    m_Button->RegisterOnInactivePressed(Bind(this, &NavButtonWidget::OnButtonClicked));
    for (const auto& look : {m_Selected, m_Deselected, m_Locked}) look->Initialize(m_Button->GetSceneObject());
    m_UIFeatureController = GetComponent<UIFeatureController>();
}

void NavButtonWidget::OnEnable() {
    // The widget listens only while enabled. UpdateButtons reads the lock afresh, so its next call
    // also takes in a change made in the meantime.
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &NavButtonWidget::OnFeatureStatusChanged));
}

void NavButtonWidget::OnDisable() {
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &NavButtonWidget::OnFeatureStatusChanged));
}

void NavButtonWidget::OnFeatureStatusChanged(const FeatureMessageData& change) {
    if (!m_UIFeatureController || change.FeatureKey != m_UIFeatureController->Key()) return;
    // The look depends on the menu on top; with none there, it stays as it is until the next
    // UpdateButtons.
    if (const Ref<GameMenu> top = MenuManager::Instance()->TopMenu()) UpdateButtons(*top);
}

bool NavButtonWidget::IsFeatureLocked() const {
    return m_UIFeatureController && m_UIFeatureController->IsLocked();
}

bool NavButtonWidget::MeetsRequirement() const {
    // An empty ID means no requirement, and the database is not asked.
    return m_RequirementID.empty() || RequirementDB::Instance()->MeetsRequirements(m_RequirementID, {});
}
