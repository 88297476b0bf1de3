/*
 * Registers the tip rows and their table for reflection, and looks up a row's text anew from its
 * localization key at each request.
 */
#include "app/loading/loading_screen_tips.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(LoadingScreenTipsData) {
    QUOR_FIELD(m_TipLocalizationID).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_Duration);
}

QUOR_REGISTER(LoadingScreenTipsDB) {
    // The loading screen picks among every tip.
    type.Mark(EveryRowReachedAttribute{});
}

std::string LoadingScreenTipsData::LocalizedTip() const {
    return LocUtil::Localize(m_TipLocalizationID);
}
