#pragma once

#include "hub/nav_button_widget.h"

/// The gear menu's button of the navigation bar: its "Available" follows the upgrades of the worn gear.
class NavButtonWidgetGear : public NavButtonWidget {
    QUOR_TYPE(NavButtonWidgetGear);

public:
    bool GetState(std::string_view stateName) const override;
};
