/*
 * Localizes a title and a description as the track starts and queues them as a toast.
 */
#include "act/hosts/toast_track.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "ui/toasts/toast_overlay_menu.h"

QUOR_REGISTER(ToastTrack) {
    // The fields hold localization keys, not the shown text.
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_Duration);
}

void ToastTrack::OnStart() {
    ToastOverlayMenu::EnqueueToast(
        New<RuntimeToast>(LocUtil::Localize(m_TitleLoc), LocUtil::Localize(m_DescriptionLoc), m_Duration));
}
