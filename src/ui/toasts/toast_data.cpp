/*
 * Registers the toast classes for reflection and resolves a table row's keys to text each time it
 * is asked.
 */
#include "ui/toasts/toast_data.h"

#include "core/localization/loc_util.h"
#include "data/values/global_tunables.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ToastData) {
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_Duration);
}

QUOR_REGISTER(ToastDB) {}

// So that the overlay's content can name it.
QUOR_REGISTER(RuntimeToast) {}

std::string ToastData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLoc);
}

std::string ToastData::LocalizedDescription() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

float ToastData::Duration() const {
    // Zero, the field's initial value, or less means the row sets none: 0 gives the global
    // default, 2.5 stays 2.5.
    return m_Duration > 0 ? m_Duration : GlobalTunableDB::DefaultToastDuration();
}
