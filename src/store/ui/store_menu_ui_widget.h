#pragma once

#include <string>

#include "store/ui/store_item_widget.h"

class Breadcrumb;
class UberButton;

/// The store's offer-wall item: a button that opens the offer wall, marked New until it has been pressed within the
/// last week.
class StoreMenuUiWidget : public StoreMenuStoreItemWidget {
    QUOR_TYPE(StoreMenuUiWidget);

public:
    /// The store item that this widget shows.
    static constexpr const char* OfferWallItemID = "OfferWallButton";
    static constexpr const char* BreadcrumbID = "OfferWallButtonBreadcrumb";
    /// The day of the last press, a short date under the account's own prefix.
    static constexpr const char* LastInteractionKey = "OfferWallLastInteractionKey";
    /// Whole days after a press until the button is New again.
    static constexpr int BreadcrumbDays = 7;

    /// True when the button was never pressed on this account, or last pressed at least a week of days ago.
    static bool IsBreadcrumbNeeded();
    /// The button's breadcrumb, filed under the store's tag. Throws while the account has no breadcrumbs.
    static Ref<Breadcrumb> GetBreadcrumb();

protected:
    void OnAwake() override;

private:
    void OnOfferWallPressed();

    Ref<UberButton> m_OfferWallButton;
};
