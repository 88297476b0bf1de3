/*
 * Connects the offer wall when the store button wakes, refreshes the button's New mark, and on a
 * press reports it, stores the day and opens the wall. The stored date ties the two halves
 * together: OnOfferWallPressed writes it and IsBreadcrumbNeeded reads it back at the next OnAwake.
 * Both handlers fetch the breadcrumb by the same ID instead of keeping a reference.
 */
#include "store/ui/store_menu_ui_widget.h"

#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "engine/base/date_time.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "store/ads/offer_wall_director.h"
#include "store/purchases/account_store.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(StoreMenuUiWidget) {
    QUOR_FIELDS(m_OfferWallButton);
}

namespace {

constexpr const char* ShortDateForm = "d";

Ref<OfferWallDirector> OfferWall() {
    return Director::GetOrCreate<OfferWallDirector>();
}

} // namespace

Ref<Breadcrumb> StoreMenuUiWidget::GetBreadcrumb() {
    return Breadcrumb::GetOrCreate(BreadcrumbID, false, false, {std::string(AccountStore::StoreBreadcrumbTag)});
}

bool StoreMenuUiWidget::IsBreadcrumbNeeded() {
    std::string stored;
    DateTime last;
    // A date that is missing or can't be parsed counts as never pressed, so the mark shows.
    if (!PlayerPrefs::TryGetString(LastInteractionKey, stored) || !DateTime::TryParse(stored, last)) return true;
    // Both times are cut to their day first, so the hour has no weight: after a press on the 1st,
    // the 7th gives 6 and the 8th gives 7, which brings the mark back.
    return (Chrono::UtcNow().Date() - last.Date()).TotalDays() >= BreadcrumbDays;
}

void StoreMenuUiWidget::OnAwake() {
    OfferWall()->Connect();
    if (m_OfferWallButton) {
        m_OfferWallButton->RegisterOnActivePressed(Bind(this, &StoreMenuUiWidget::OnOfferWallPressed));
        // An inactive button runs the same handler, so its state doesn't stop a press.
        m_OfferWallButton->RegisterOnInactivePressed(Bind(this, &StoreMenuUiWidget::OnOfferWallPressed));
    }
    const Ref<Breadcrumb> breadcrumb = GetBreadcrumb();
    breadcrumb->SetIsAvailable(false);
    breadcrumb->SetIsNew(IsBreadcrumbNeeded());
}

void StoreMenuUiWidget::OnOfferWallPressed() {
    Core::DebugUtil::Log("[StoreMenuUiWidget] Offer wall button pressed.");
    AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                            AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType::OfferWall));
    PlayerPrefs::SetString(LastInteractionKey, Chrono::UtcNow().ToString(ShortDateForm));
    OfferWall()->Connect();
    GetBreadcrumb()->SetIsNew(false);
    OfferWall()->OpenOfferWall();
}
