/*
 * Answers a press on the offer wall with a localized toast, and registers the director that
 * forwards the press as persistent.
 */
#include "store/ads/offer_wall_director.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "ui/toasts/toast_overlay_menu.h"

void OfferWallDummyController::OpenOfferWall() {
    ToastOverlayMenu::EnqueueToast(New<RuntimeToast>(LocUtil::Localize("Notice_OfferWallUnavailable_Title"),
                                                     LocUtil::Localize("Notice_OfferWallUnavailable_Desc"), 3.0f));
}

QUOR_REGISTER(OfferWallDirector) {
    type.Mark(PersistentDirector{});
}
