/*
 * Supplies the shared empty menu record, the lower-case popup names for analytics, and a new GUID
 * for each analytics record as it is constructed.
 */
#include "ui/menus/menu_data.h"

#include "engine/base/guid.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_ENUM(PopupMenuType, Undefined, GDPR, Permissions, Ad_Acceptance, Network_Error, Resume_Run,
          Internet_Connection_Required, Workshop_Menu, Rate_App, Version_Update, Connection_Issue, DailyLoginAdOffer,
          Ad_Watch_Failure, OneOffOffer);

const Ref<NullMenuData>& NullMenuData::Empty() {
    static const Ref<NullMenuData> empty = New<NullMenuData>();
    return empty;
}

// Underscores stay: Ad_Acceptance gives "ad_acceptance", DailyLoginAdOffer gives
// "dailyloginadoffer".
std::string AnalyticsID(PopupMenuType popupType) {
    return engine::ToLower(engine::ToString(popupType));
}

AnalyticsMenuData::AnalyticsMenuData() : GUID(engine::Guid::NewGuid().ToString()) {}
