/*
 * Answers "Available" from the worn gear's upgrade check, and leaves other states, or a missing
 * AccountGear, to the base button.
 */
#include "meta/gear/ui/nav_button_widget_gear.h"

#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/gear/account_gear.h"

QUOR_REGISTER(NavButtonWidgetGear) {}

bool NavButtonWidgetGear::GetState(std::string_view stateName) const {
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (stateName == Breadcrumb::AvailableStateName && gear) return gear->IsEquippedGearUpgradeBreadcrumbAvailable();
    return NavButtonWidget::GetState(stateName);
}
