#pragma once

#include "hub/nav_button_widget.h"

/// The store's button of the navigation bar. When the store cannot open for want of its records, it asks the server
/// for them and tries once more; its mark follows the store's new items.
class NavButtonWidgetStore : public NavButtonWidget {
    QUOR_TYPE(NavButtonWidgetStore);

public:
    bool GetState(std::string_view stateName) const override;
    /// Enables the button while the store has something to sell.
    void UpdatePurchaseableState(bool purchasable);

protected:
    void OnButtonClicked() override;

private:
    void OnRefreshed(bool success);

    bool m_Retried = false;
};
