/*
 * Offers the player a login reward in return for watching an ad. Opening the popup resets its
 * state, builds an ad request around three callbacks and lists the rewards of the dispenser named
 * in the popup's data. A click on the ad button only records the choice; the watched and failed
 * callbacks both end in one routine that closes the popup, and only a watched ad goes on to claim.
 * Declining closes at once, without a claim. The claim's reply goes to the calendar's daily tab,
 * not back to this popup.
 */
#include "liveops/login/daily_login_ad_popup.h"

#include <algorithm>
#include <vector>

#include "analytics/model/analytics_contexts.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/guid.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/item_service.h"
#include "liveops/login/calendar_menu.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "store/ads/ad_button_toggle_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(DailyLoginAdPopup) {
    QUOR_FIELDS(m_RewardPanel, m_RewardWidgetTemplate, m_AdButtons, m_DeclineButton);
}

DailyLoginAdPopupData::DailyLoginAdPopupData(std::string dispenserID) : DispenserID(std::move(dispenserID)) {
    PopupType = PopupMenuType::DailyLoginAdOffer;
}

std::string DailyLoginAdPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

MenuAttributes* DailyLoginAdPopup::CustomAttributes() {
    return MenuData() ? &MenuData()->CustomAttributes() : nullptr;
}

void DailyLoginAdPopup::Awake() {
    PopupMenuT::Awake();
    if (m_DeclineButton) m_DeclineButton->RegisterOnActivePressed(Bind(this, &DailyLoginAdPopup::OnDeclined));
    // Hidden so that the template does not appear as an extra reward beside the listed widgets.
    UIUtil::SetShown(m_RewardWidgetTemplate, false);
}

void DailyLoginAdPopup::OnOpen(const Ref<DailyLoginAdPopupData>& data) {
    m_ID = engine::ToLower(engine::EnumName(PopupMenuType::DailyLoginAdOffer));
    m_UUID = engine::Guid::NewGuid().ToString();
    // Cleared on each opening, so that an earlier answer or an unfinished ad view does not carry
    // over; a leftover pending flag would make OnAdClicked ignore the first click.
    m_ActionDone.clear();
    m_AdViewPending = false;
    const auto manager = DailyLoginRewardManager::Instance();
    // This dispenser serves the ad request and its analytics; the rewards on show come from the
    // one named in the popup's data.
    const auto dispenser = ItemDispenserDB::AdCalendarDispenser();
    const auto context =
        New<AdCalendarAnalyticsSpecialContext>(dispenser->ID(), manager->GetCurrentCalendarID(),
                                               manager->GetCalendarMonthYearID(), manager->GetLastRewardClaimed());
    if (m_AdButtons) {
        m_AdButtons->Initialize(QuorAdRequest::CreateAdRequest(
            dispenser, context, Bind(this, &DailyLoginAdPopup::OnAdWatched), Bind(this, &DailyLoginAdPopup::OnAdFailed),
            Bind(this, &DailyLoginAdPopup::OnAdClicked)));
    }
    ShowRewards(data ? data->DispenserID : std::string());
}

void DailyLoginAdPopup::ShowRewards(const std::string& dispenserID) {
    Ref<ItemDispenserData> dispenser;
    if (dispenserID.empty() || !m_RewardWidgetTemplate || !ItemDispenserDB::TryGet(dispenserID, dispenser)) return;
    const auto summary = dispenser->GetSummary(true);
    const auto display = summary ? summary->CreateDisplaySummary() : nullptr;
    // Only the number of rewards is read from this pull; what each widget shows comes from the
    // display summary.
    const Ref<ItemDispenserResult> pull = Director::GetOrCreate<ItemService>()->UseDispenser(dispenser);
    if (!display || !pull) return;
    // One widget for each reward that this pull gives; past the guaranteed entries, each shows the last of them.
    const int last = std::max(0, display->GetGuaranteedCount() - 1);
    std::vector<Ref<ItemDispenserDisplaySummaryEntry>> entries;
    // With 3 rewards pulled, 5 display entries and 2 of them guaranteed, last is 1 and the widgets
    // show entries 0, 1 and 1. With none guaranteed, last is 0 and each widget shows entry 0.
    for (int i = 0; i < std::min(static_cast<int>(pull->GetRewards().size()), display->Count()); ++i)
        entries.push_back(display->GetEntry(std::min(i, last)));
    UIUtil::DisplayWithExpandableWidgetList(
        entries,
        [](const Ref<ItemDispenserDisplaySummaryEntry>& entry, ItemDispenserDisplayEntryWidget& widget) {
            widget.SetupWithNoClick(entry);
        },
        m_RewardWidgets, m_RewardWidgetTemplate, m_RewardPanel);
}

void DailyLoginAdPopup::OnClosed() {
    for (const auto& widget : m_RewardWidgets) engine::Destroy(widget->GetSceneObject());
    // The widgets were just destroyed, so the list must not keep them for the next opening.
    m_RewardWidgets.clear();
}

void DailyLoginAdPopup::OnAdClicked() {
    // Further clicks are ignored until the watched or failed callback clears the flag.
    if (m_AdViewPending) return;
    m_ActionDone = "accept";
    m_AdViewPending = true;
}

void DailyLoginAdPopup::OnDeclined() {
    m_ActionDone = "reject";
    CloseMenu();
}

void DailyLoginAdPopup::OnAdWatched() {
    m_AdViewPending = false;
    StartRoutine(CloseThenClaim(true));
}

void DailyLoginAdPopup::OnAdFailed() {
    m_AdViewPending = false;
    Core::DebugUtil::Warning("[DailyLoginMenu] Failed to watch ad for daily login reward.");
    StartRoutine(CloseThenClaim(false));
}

Routine DailyLoginAdPopup::CloseThenClaim(bool claim) {
    // The consent question may still be closing over the popup, which closes only from the top.
    co_await WaitUntil([this] { return !MenuManager::Exists() || MenuManager::Instance()->TopMenu() == this; });
    // The wait also ends when no menu manager exists, and the popup may have been closed
    // meanwhile, hence the check.
    if (IsOpen()) CloseMenu();
    if (!claim || !m_DailyLoginMenu) co_return;
    DailyLoginRewardManager::Instance()->ClaimLoginReward(
        Bind(m_DailyLoginMenu, &DailyLoginMenu::OnRewardClaimComplete), true);
}
