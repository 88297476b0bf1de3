/*
 * Shows the login calendar as one tile for each day that has rewards to show, and plays out a
 * claim. CalendarMenu passes its data to the DailyLoginMenu tab, whose Init builds the tiles and
 * sets their states from the last claimed and last earned day. A press on the next claimable tile
 * goes to the tab, then to the reward manager, and the reply returns to OnRewardClaimComplete,
 * which updates the tiles. While m_PendingAction is set, refresh messages are ignored so that the
 * tiles are not destroyed in the middle of a claim.
 */
#include "liveops/login/calendar_menu.h"

#include <algorithm>

#include "account/account_message.h"
#include "analytics/model/analytics_message.h"
#include "core/localization/loc_util.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/fx/particle_system.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/item_table_data.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/dash/daily_commands.h"
#include "liveops/login/calendar_data.h"
#include "liveops/login/calendar_menu_data.h"
#include "liveops/login/daily_login_ad_popup.h"
#include "liveops/login/daily_login_message.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "store/ads/ad_manager.h"
#include "tutorial/story/how_to_popup.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_ENUM(DailyLoginListItem::RewardState, Available, Claimable, Claimed, Unclaimable);

QUOR_REGISTER(DailyLoginRewardSlots) {
    QUOR_FIELDS(m_RewardImages, m_RewardWidgets, m_AmountTexts);
}

QUOR_REGISTER(DailyLoginListItem) {
    QUOR_FIELD(m_NextRewardLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ClaimableDayLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_AvailablePanel, m_AvailableTitle, m_AvailableSlots, m_AvailableParticles, m_ClaimablePanel,
                m_ClaimableEffect, m_ClaimableSpecialEffect, m_ClaimableTitle, m_NextClaimableButton, m_ClaimableSlots,
                m_ClaimedPanel, m_CheckMark, m_ClaimStateController, m_CollectedStateController,
                m_EarnedStateController, m_MaskButton);
}

QUOR_REGISTER(DailyLoginMenu) {
    QUOR_FIELDS(m_SingleRewardItem, m_DoubleRewardItem, m_MultiRewardItem, m_RowTemplate, m_WeekPanel, m_MonthPanel,
                m_Details, m_ClaimButton, m_ClaimButtonText, m_ClaimButtonTimer, m_ClaimButtonTimerText, m_TimerText,
                m_HowToButton);
}

QUOR_REGISTER(CalendarMenu) {
    QUOR_FIELDS(m_DailyLoginTab, m_DailyTabButton, m_TabBar);
}

namespace {

constexpr int64_t SecondsPerDay = 86400;
/// A calendar of this many days or more is laid out a month at a time.
constexpr size_t MonthDays = 15;

Ref<DailyLoginRewardManager> Manager() {
    return DailyLoginRewardManager::Instance();
}

void SetActive(const Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Null passes straight through: without a dispenser or a summary the result is null, and callers
// have to test for it.
Ref<ItemDispenserDisplaySummary> DisplayOf(const Ref<ItemDispenserData>& dispenser) {
    const auto summary = dispenser ? dispenser->GetSummary(true) : nullptr;
    return summary ? summary->CreateDisplaySummary() : nullptr;
}

bool IsCalendarOpen() {
    return MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen<CalendarMenu>();
}

} // namespace

// A day's tile

void DailyLoginListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(),
                       {m_ClaimStateController, m_CollectedStateController, m_EarnedStateController});
}

// A tile starts out looking like a day to come. The large claim button and the mask button share
// one handler, so a press on either is treated alike.
void DailyLoginListItem::Awake() {
    SetActive(m_AvailablePanel, true);
    SetActive(m_ClaimableEffect, false);
    SetActive(m_ClaimablePanel, false);
    if (m_NextClaimableButton) {
        m_NextClaimableButton->GetSceneObject()->SetActive(false);
        m_NextClaimableButton->RegisterOnActivePressed(Bind(this, &DailyLoginListItem::OnMaskClicked));
    }
}

int DailyLoginListItem::Day() const {
    return m_Data ? m_Data->Days() : -1;
}

std::string DailyLoginListItem::GetDispenserID() const {
    return m_Data ? m_Data->DispenserID() : std::string();
}

// Both the ad service and the day's own row have to allow it. DailyLoginMenu uses this after a
// normal claim to decide whether to keep the tile for the ad popup.
bool DailyLoginListItem::IsAdPopupRequired() const {
    return QuorAdDirector::IsAdsEnabled() && m_Data && m_Data->AdWatchOffered();
}

// This asks the manager afresh on each call and is narrower than the Claimable state. With day 2
// claimed and day 4 earned, days 3 and 4 are both Claimable, but at most one of them is the
// manager's next day.
bool DailyLoginListItem::IsNextClaimable() const {
    return Manager()->GetNextClaimableReward() == Day();
}

// All three panels go off first, because the branch for each state switches on just what it needs.
// The controllers are bound to this object before a branch can play or stop them. The state is
// stored before the switch, since InitializeAvailable may replace it with Unclaimable.
void DailyLoginListItem::Initialize(const Ref<CalendarData>& row, RewardState state, bool isRewardCrate) {
    m_Data = row;
    m_RewardState = state;
    m_IsRewardCrate = isRewardCrate;
    SetActive(m_AvailablePanel, false);
    SetActive(m_ClaimablePanel, false);
    SetActive(m_ClaimedPanel, false);
    for (const auto& controller : {m_ClaimStateController, m_CollectedStateController, m_EarnedStateController}) {
        controller->Initialize(GetSceneObject());
    }
    m_MaskButton->RegisterOnActivePressed(Bind(this, &DailyLoginListItem::OnMaskClicked));
    if (!row) {
        GetSceneObject()->SetActive(false);
        return;
    }
    switch (state) {
        case RewardState::Claimable: InitializeClaimable(); break;
        case RewardState::Claimed: InitializeClaimed(); break;
        default: InitializeAvailable(); break;
    }
}

// A slot needs a picture, a widget and a text, so the shortest list decides: 3 images, 3 widgets
// and 2 texts make 2 slots.
int DailyLoginRewardSlots::Count() const {
    return std::min({CountOf(m_RewardImages), CountOf(m_RewardWidgets), CountOf(m_AmountTexts)});
}

// The slot number doubles as the row number in the dispenser's item table. A dispenser of another
// kind, a missing table or a slot outside the rows counts as not random.
bool DailyLoginListItem::IsItemRandom(const std::string& dispenserID, int slot) {
    const Ref<ItemDispenserDataTable> table = Cast<ItemDispenserDataTable>(ItemDispenserDB::GetOrDefault(dispenserID));
    Ref<ItemTableDB::Collection> rows;
    if (!table || !ItemTableDB::TryGetCollection(table->TableID(), rows)) return false;
    return slot >= 0 && slot < rows->Count() && (*rows)[slot]->IsRandom();
}

// The rewards come from using the dispenser locally, while the display summary supplies the
// entries to draw. Each reward that is placed moves on to the next slot, and what is left over is
// hidden at the end.
void DailyLoginListItem::FillSlots(const DailyLoginRewardSlots& slots, bool isAvailablePanel) {
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(GetDispenserID());
    const Ref<ItemDispenserResult> pull =
        dispenser ? Director::GetOrCreate<ItemService>()->UseDispenser(dispenser) : nullptr;
    const Ref<ItemDispenserDisplaySummary> display = DisplayOf(dispenser);
    int index = 0;
    if (pull) {
        for (const auto& [itemID, count] : pull->GetRewards()) {
            // A reward without a whole slot is left out, and the next one tries the same slot.
            if (index >= slots.Count() || !slots.m_RewardImages[index] || !slots.m_RewardWidgets[index] ||
                !slots.m_AmountTexts[index])
                continue;
            FillSlot(slots, index, itemID, count, *pull, display.Get(), isAvailablePanel);
            ++index;
        }
    }
    // The index is captured by value, so this has to stand after the loop. Each list is hidden up
    // to its own length, not up to Count: after 2 rewards, 4 images and 3 texts lose images 2 and
    // 3 and text 2. Without a pull the index is 0 and every slot is hidden.
    const auto hideFrom = [index](const auto& list) {
        for (int slot = index; slot < CountOf(list); ++slot) {
            if (list[slot]) list[slot]->GetSceneObject()->SetActive(false);
        }
    };
    hideFrom(slots.m_RewardImages);
    hideFrom(slots.m_RewardWidgets);
    hideFrom(slots.m_AmountTexts);
}

void DailyLoginListItem::FillSlot(const DailyLoginRewardSlots& slots, int index, const std::string& itemID,
                                  int64_t count, const ItemDispenserResult& pull,
                                  const ItemDispenserDisplaySummary* display, bool isAvailablePanel) {
    const Ref<ItemDispenserDisplayEntryWidget>& widget = slots.m_RewardWidgets[index];
    const Ref<engine::Text>& amount = slots.m_AmountTexts[index];
    slots.m_RewardImages[index]->GetSceneObject()->SetActive(true);
    widget->GetSceneObject()->SetActive(true);
    amount->GetSceneObject()->SetActive(true);
    Ref<ItemData> item;
    // For an item outside the catalog, or without a display summary, only the picture stays on.
    if (!KeyCatalog::TryGetFromCatalog(itemID, item) || !display) {
        widget->GetSceneObject()->SetActive(false);
        amount->GetSceneObject()->SetActive(false);
        return;
    }
    const int guaranteed = display->GetGuaranteedCount();
    // Slots past the guaranteed entries fall back to the last guaranteed one. With 2 guaranteed
    // entries, slots 0, 1 and 2 give 0, 1 and 1; with none guaranteed, each slot gives 0.
    const int idx = std::min(index, std::max(0, guaranteed - 1));
    // An entry past the end of the summary is skipped, and the widget and text keep what they had.
    const auto show = [&](int entry, const std::string& text) {
        if (entry >= display->Count()) return;
        widget->SetupWithCustomOnClick(display->GetEntry(entry), Bind(this, &DailyLoginListItem::OnRewardPressed),
                                       ItemDispenserDisplayEntryWidget::PressCallbackType::OnAnimEnd);
        amount->SetText(text);
    };
    // A fixed reward shows the count that was pulled. A random one shows the quantity from the
    // summary instead, since the local pull is just one possible outcome. The claimable panel uses
    // the clamped entry for it, the available panel the slot's own.
    if (!IsItemRandom(GetDispenserID(), index)) {
        show(idx, Concat("x", count));
        // Only a pull that gives exactly the guaranteed items says how many of each.
        amount->GetSceneObject()->SetActive(guaranteed == pull.DeltaCount());
    } else if (!isAvailablePanel) {
        show(idx, idx < display->Count() ? Concat("x", display->GetEntry(idx)->Quantity.ToString()) : std::string());
    } else if (index < display->Count()) {
        show(index, Concat("x", display->GetEntry(index)->Quantity.ToString()));
    }
}

void DailyLoginListItem::InitializeAvailable() {
    SetActive(m_AvailablePanel, true);
    if (m_AvailableTitle) m_AvailableTitle->SetText(Concat(LocUtil::Localize(m_NextRewardLoc), " ", Day()));
    FillSlots(m_AvailableSlots, true);
    // The last reachable day is the last earned one plus the days that remain. With day 5 earned
    // and 3 days left, day 8 can still be reached and day 9 cannot. An unreachable day borrows the
    // claimed panel, without its check mark.
    if (Manager()->GetLastRewardEarned() + Manager()->GetCalendarDaysRemaining() < Day()) {
        m_RewardState = RewardState::Unclaimable;
        SetActive(m_ClaimedPanel, true);
        SetActive(m_CheckMark, false);
        if (m_AvailableParticles) m_AvailableParticles->Stop();
    }
}

void DailyLoginListItem::InitializeClaimable() {
    SetActive(m_ClaimablePanel, true);
    SetActive(m_ClaimableEffect, true);
    // Several earned days may wait at once. The one that is next gets the button and the claim
    // animation; the others show the earned animation until their turn comes.
    if (IsNextClaimable()) {
        if (m_NextClaimableButton) m_NextClaimableButton->GetSceneObject()->SetActive(true);
        m_ClaimStateController->Play();
    } else {
        m_ClaimStateController->Stop();
        m_EarnedStateController->Play();
    }
    if (m_ClaimableTitle) m_ClaimableTitle->SetText(LocUtil::Localize(m_ClaimableDayLoc));
    SetActive(m_ClaimableSpecialEffect, true);
    FillSlots(m_ClaimableSlots, false);
}

// This builds on the look of an available day and then covers it. The check mark has to be set
// after InitializeAvailable, which can switch it off.
void DailyLoginListItem::InitializeClaimed() {
    InitializeAvailable();
    SetActive(m_ClaimedPanel, true);
    m_ClaimStateController->Stop();
    SetActive(m_ClaimableEffect, false);
    SetActive(m_CheckMark, true);
}

// This redraws a tile that is already Claimable and does not promote one in another state.
void DailyLoginListItem::MakeClaimable() {
    if (m_RewardState == RewardState::Claimable) InitializeClaimable();
}

// The claimable panel and its button are hidden here because InitializeClaimed leaves them alone.
// The state changes before the redraw, so from then on GetNextClaimableReward passes over this
// tile.
void DailyLoginListItem::OnRewardClaimComplete() {
    m_CollectedStateController->Play();
    m_RewardState = RewardState::Claimed;
    SetActive(m_AvailablePanel, false);
    SetActive(m_ClaimablePanel, false);
    if (m_NextClaimableButton) m_NextClaimableButton->GetSceneObject()->SetActive(false);
    InitializeClaimed();
}

// The next day's tile starts a claim, and an unreachable one explains itself with a tooltip. A
// tile that is claimed, still to come, or earned but not next does nothing. The menu reference is
// locked and tested, as the tile does not keep its menu alive.
void DailyLoginListItem::OnMaskClicked() {
    const Ref<DailyLoginMenu> menu = m_Menu.Lock();
    if (IsNextClaimable() && IsCalendarOpen()) {
        if (menu) menu->OnRewardClaimPressed();
    } else if (m_RewardState == RewardState::Unclaimable) {
        TooltipData::TryOpenMenu(SimpleTooltip::CreateSimple({}, "TXT_Tooltip_Calendar_Unclaimablerewards"),
                                 m_MaskButton->GetTransform(), true);
    }
}

// A reward of a day to come says what it is, as rewards do elsewhere; on the day to claim, and on one that can no
// longer be reached, the press is the tile's.
void DailyLoginListItem::OnRewardPressed(const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    if ((IsNextClaimable() && IsCalendarOpen()) || m_RewardState == RewardState::Unclaimable) {
        OnMaskClicked();
    } else if (widget && widget->Entry()) {
        ItemDispenserDisplayEntryWidget::OpenTooltip(widget);
    }
}

// The tab

void DailyLoginMenu::Awake() {
    m_ClaimButton->RegisterOnActivePressed(Bind(this, &DailyLoginMenu::OnRewardClaimPressed));
    m_ClaimButton->RegisterOnInactivePressed(Bind(this, &DailyLoginMenu::OnRewardClaimPressedInactive));
    if (m_HowToButton) m_HowToButton->RegisterOnActivePressed(Bind(this, &DailyLoginMenu::OnHowTo));
    DailyLoginMessage::RegisterAction(DailyLoginMessage::Type::RefreshCalendarState,
                                      Bind(this, &DailyLoginMenu::OnRefreshCalendarState));
    m_ClaimTimer = TimerTextHelper(m_ClaimButtonTimerText);
}

void DailyLoginMenu::OnDestroy() {
    DailyLoginMessage::DeregisterAction(DailyLoginMessage::Type::RefreshCalendarState,
                                        Bind(this, &DailyLoginMenu::OnRefreshCalendarState));
}

// Tiles are built only into an empty list. A repeated Init on a filled tab therefore just updates
// the end time and the claim status, and a rebuild needs CleanUpListItems first. Without a record
// the method leaves before it raises m_PendingAction, so later refreshes still get through.
void DailyLoginMenu::Init(const Ref<CalendarMenuData>& record) {
    for (const auto& tile : {m_SingleRewardItem, m_DoubleRewardItem, m_MultiRewardItem}) {
        if (tile) tile->GetSceneObject()->SetActive(false);
    }
    m_RowTemplate->GetSceneObject()->SetActive(false);
    if (!record) return;
    m_PendingAction = true;
    if (m_DailyItemList.empty()) {
        const std::vector<Ref<CalendarData>> days = DailyLoginRewardManager::GetDaysForCalendar(record->MonthGroupID);
        SetActive(m_WeekPanel->GetSceneObject(), false);
        SetActive(m_MonthPanel->GetSceneObject(), false);
        SetActive(m_Details, false);
        // Both panels and the details were switched off above, so one layout remains: 14 days use
        // the week panel, 15 the month panel with the details.
        const bool month = days.size() >= MonthDays;
        const Ref<engine::Transform>& panel = month ? m_MonthPanel : m_WeekPanel;
        SetActive(panel->GetSceneObject(), true);
        SetActive(m_Details, month);
        for (const Ref<CalendarData>& day : days) InitializeItem(day, panel);
    }
    m_CalendarEndTime = record->EndTime;
    ShowClaimStatus();
    m_PendingAction = false;
}

// The countdown to the next day and the claim text take turns: the timer shows once nothing is
// left to claim.
void DailyLoginMenu::ShowClaimStatus() {
    const bool allClaimed = !Manager()->HasUnclaimedRewards();
    SetActive(m_ClaimButtonTimer, allClaimed);
    SetActive(m_ClaimButtonText, !allClaimed);
    m_ClaimButton->SetActive(false);
}

// A day without a dispenser, a pull, a display summary or any entry gets no tile. A position in
// m_DailyItemList is therefore not a day number; ask the tile for its Day.
void DailyLoginMenu::InitializeItem(const Ref<CalendarData>& day, const Ref<engine::Transform>& panel) {
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(day->DispenserID());
    // The day's rewards are listed by pulling its dispenser here, without the server.
    if (!dispenser || !Director::GetOrCreate<ItemService>()->UseDispenser(dispenser)) return;
    const Ref<ItemDispenserDisplaySummary> display = DisplayOf(dispenser);
    if (!display) return;
    const int claimed = Manager()->GetLastRewardClaimed();
    const int earned = Manager()->GetLastRewardEarned();
    using State = DailyLoginListItem::RewardState;
    // With day 2 claimed and day 4 earned, day 2 is Claimed, days 3 and 4 are Claimable and day 5
    // is Available. Unclaimable is not decided here but by the tile itself.
    const State state =
        claimed < day->Days() ? (earned >= day->Days() ? State::Claimable : State::Available) : State::Claimed;
    const int entries = display->Count();
    if (entries == 0) return;
    const Ref<DailyLoginListItem>& pick =
        entries == 1 ? m_SingleRewardItem : (entries == 2 ? m_DoubleRewardItem : m_MultiRewardItem);
    const auto tile = engine::Instantiate(pick);
    tile->SetMenu(this);
    PlaceInRow(tile, panel);
    // The tile is switched on before Initialize. Awake also sets the panels, and if it ran after
    // Initialize it would put a claimable day back to the available look.
    tile->GetSceneObject()->SetActive(true);
    tile->Initialize(day, state, entries == 2);
    m_DailyItemList.push_back(tile);
    tile->GetSceneObject()->SetName(Concat(m_SingleRewardItem->GetSceneObject()->Name(), "_", day->DispenserID()));
}

// Tiles fill a row from the left, and one with multiple rewards takes two slots. A tile that does
// not fit starts a new row and leaves the rest of the old one empty: if a row had 3 slots with 2
// filled, a wide tile would make 4 and move on.
void DailyLoginMenu::PlaceInRow(const Ref<DailyLoginListItem>& tile, const Ref<engine::Transform>& panel) {
    // A current row that is not in the list of rows belongs to no layout built here, so it is
    // removed before the first tile is placed.
    if (m_LayoutRows.empty() && m_CurrentRow) {
        engine::Destroy(m_CurrentRow->GetSceneObject());
        m_CurrentRow = nullptr;
    }
    const int slots = tile->IsMultipleRewardItem() ? 2 : 1;
    if (!m_CurrentRow || m_RowSlotsFilled + slots > kSlotsPerRow) {
        m_CurrentRow = engine::Instantiate(m_RowTemplate, panel);
        m_LayoutRows.push_back(m_CurrentRow);
        m_CurrentRow->GetSceneObject()->SetActive(true);
        m_RowSlotsFilled = 0;
    }
    tile->GetTransform()->SetParent(m_CurrentRow, false);
    m_RowSlotsFilled += slots;
}

// The emptied tile list is what makes the next Init build again. The current row is one of the
// rows just destroyed, so its reference has to go too, or PlaceInRow would put tiles into it.
void DailyLoginMenu::CleanUpListItems() {
    for (const auto& tile : m_DailyItemList) engine::Destroy(tile->GetSceneObject());
    for (const auto& row : m_LayoutRows) engine::Destroy(row->GetSceneObject());
    m_DailyItemList.clear();
    m_LayoutRows.clear();
    m_CurrentRow = nullptr;
}

void DailyLoginMenu::Update() {
    if (!IsCalendarOpen() || !Director::Get<DailyLoginRewardManager>()) return;
    // A negative remainder is held at 0, so the countdown does not run below zero.
    m_ClaimTimer.Update(static_cast<int>(std::max<int64_t>(0, DailyLoginRewardManager::GetDayTimeRemaining())));
    if (m_TimerText) {
        // A calendar without an end shows no count of days.
        m_TimerText->GetSceneObject()->SetActive(m_CalendarEndTime != 0);
        // Whole days are counted, rounded down: 200000 seconds give 2 days and 80000 give 0. An
        // end that has passed also gives 0.
        const int64_t left = std::max<int64_t>(0, m_CalendarEndTime - Chrono::UtcNowTimestamp());
        m_TimerText->SetText(LocUtil::Localize("Menu_Calendar_DaysLeft", left / SecondsPerDay));
    }
}

void DailyLoginMenu::OnRefreshCalendarState(const DailyLoginMessage::RefreshCalendarState& data) {
    // A rebuild during a claim would destroy the tile that the reply has yet to mark as claimed.
    if (m_PendingAction || !IsCalendarOpen()) return;
    CleanUpListItems();
    Init(data.DailyLoginMenuData);
}

void DailyLoginMenu::OnRewardClaimPressed() {
    m_PendingAction = true;
    if (MenuManager::Instance()->IsMenuOpen<CurrencySequenceMenu>()) return;
    // The answer comes to OnRewardClaimComplete, which lowers m_PendingAction on each of its ways
    // out.
    Manager()->ClaimLoginReward(Bind(this, &DailyLoginMenu::OnRewardClaimComplete), false);
}

// This runs as a callback of the reward sequence. m_AdRewardListItem is set only when the claimed
// day offers an ad and ads are enabled, so for other days nothing opens.
void DailyLoginMenu::TryShowAdPopup() {
    if (!m_AdRewardListItem || !MenuManager::Exists()) return;
    const auto popup = MenuManager::Instance()->OpenMenu<DailyLoginAdPopup>(
        New<DailyLoginAdPopupData>(m_AdRewardListItem->GetDispenserID()));
    if (popup) popup->SetDailyLoginMenu(this);
}

void DailyLoginMenu::OnRewardClaimPressedInactive() {
    TooltipData::TryOpenMenu(SimpleTooltip::CreateSimple({}, "TXT_Tooltip_Calendar_InactiveClaimButton"),
                             m_ClaimButton->GetTransform(), true);
}

void DailyLoginMenu::OnHowTo() {
    HowToPopup::Open("Calendar");
}

// The first Claimable tile in list order is taken from the tiles' own states, not from the
// manager. OnRewardClaimComplete relies on that: called before the tile is marked it finds the day
// just claimed, and called afterwards it finds the one that follows.
Ref<DailyLoginListItem> DailyLoginMenu::GetNextClaimableReward() const {
    for (const auto& tile : m_DailyItemList) {
        if (tile->GetRewardState() == DailyLoginListItem::RewardState::Claimable) return tile;
    }
    return nullptr;
}

// Turns a claim reply into an inventory transaction, plays the reward sequence and moves the tiles
// on. It serves both the daily claim and the extra claim for an ad, which differ in how the tile
// is found and in the analytics context.
void DailyLoginMenu::OnRewardClaimComplete(const Ref<LoginRewardClaimResponse>& reply, bool isAdReward) {
    // A failed claim comes back without a reply: the overlay has told the player, and the next tap may claim again.
    if (!reply || reply->rewards.items.empty()) {
        m_PendingAction = false;
        return;
    }
    Ref<DailyLoginListItem> tile;
    if (isAdReward) {
        // Taking the tile out clears the field, so the callback after the ad reward finds nothing
        // and does not offer a second ad.
        tile = std::exchange(m_AdRewardListItem, nullptr);
    } else {
        tile = GetNextClaimableReward();
        m_AdRewardListItem = tile && tile->IsAdPopupRequired() ? tile : nullptr;
        // A daily claim starts a new ID. The ad claim that may follow keeps it, so analytics can
        // link the two transactions.
        m_LastTransactionID = engine::Guid::NewGuid().ToString();
    }
    if (!tile) {
        engine::Log::Warning("[DailyLoginMenu] unable to find list item for claimed reward.");
        m_PendingAction = false;
        return;
    }
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(tile->GetDispenserID());
    const Ref<ItemDispenserResult> result = ItemDispenserResult::FromServerResponse(dispenser, *reply);
    const auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                  dispenser ? Ref<IResourceAnalyticsContext>(dispenser) : nullptr, result->GetDeltas());
    transaction->ResourceAnalyticsContext = Manager()->GetAnalyticsContext(m_LastTransactionID);
    if (isAdReward) {
        transaction->OverrideAnalyticsContext(
            New<DailyLoginAdRewardOverrideContext>(m_LastTransactionID, "AdLoginRewardMultiplier", "Ads", dispenser));
    }
    // The transaction is sent to the account before the reward sequence starts.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    const std::vector<Inventory::Entry> deltas(result->GetDeltas().begin(), result->GetDeltas().end());
    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        RewardSequenceMenuData::CreateCurrencyOrFullScreen(
            deltas, dispenser ? dispenser->RewardSequenceModelData() : nullptr, nullptr,
            Bind(this, &DailyLoginMenu::TryShowAdPopup), nullptr),
        tile->GetTransform());
    // After an ad claim the tile has already been marked by the daily claim, so it is not redrawn.
    if (!isAdReward) tile->OnRewardClaimComplete();
    // With nothing left to claim the timer replaces the claim text. Otherwise the following tile
    // is drawn again, because it may now be the next one and need its button and claim animation.
    if (!Manager()->HasUnclaimedRewards()) {
        ShowClaimStatus();
    } else if (const auto next = GetNextClaimableReward()) {
        next->InitializeClaimable();
    }
    AnalyticsMessage::Route(AnalyticsMessage::Type::LoginRewardCollected, NullMessageData::Empty);
    m_PendingAction = false;
}

// The menu

void CalendarMenu::OnInitialize() {
    if (m_DailyTabButton) m_DailyTabButton->RegisterOnActivePressed(Bind(this, &CalendarMenu::OpenDailyTab));
}

Ref<IGameMenuDisplayHandler> CalendarMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

// The tab is switched on before Init fills it. The tab bar is hidden after OpenDailyTab, as the
// daily tab is the only one here.
void CalendarMenu::OnOpen(const Ref<CalendarMenuData>& data) {
    m_DailyLoginTab->GetSceneObject()->SetActive(true);
    m_DailyLoginTab->Init(data);
    OpenDailyTab();
    SetActive(m_TabBar, false);
}

void CalendarMenu::OpenDailyTab() {
    m_DailyLoginTab->GetSceneObject()->SetActive(true);
    if (m_DailyTabButton) m_DailyTabButton->SetActive(false);
}

// The tiles go when the menu closes, so the next OnOpen finds an empty list and builds for the
// record it is given.
void CalendarMenu::OnClosed() {
    m_DailyLoginTab->CleanUpListItems();
}

// Lets code that holds the menu rather than the tab hand in a claim reply.
void CalendarMenu::OnRewardClaimComplete(const Ref<LoginRewardClaimResponse>& reply, bool isAdReward) {
    m_DailyLoginTab->OnRewardClaimComplete(reply, isAdReward);
}
