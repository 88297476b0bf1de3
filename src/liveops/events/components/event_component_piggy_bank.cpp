/*
 * Shows in the hub how much an event's bank item has grown since it was last shown there, and asks
 * for fresh event state once the event's store item is bought. State changes and menu closings
 * lead to TryToTriggerFlyCurrencyEffect, which compares the inventory count with an amount kept in
 * the account preferences. A gain passes through a queued popup to the reward fly-in and then to
 * the hub button's progress bar. The button must be registered before a gain can be shown, and
 * m_ShowingProgressBar holds back a second sequence until the bar is hidden.
 */
#include "liveops/events/components/event_component_piggy_bank.h"

#include <limits>

#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_item_generator.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/main_hub_event_buttons.h"
#include "run/chapters/dungeon_menu.h"
#include "store/tables/store_item_data.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_message.h"
#include "ui/popups/queue_callback_popup.h"

QUOR_REGISTER(EventComponentPiggyBankData) {
    QUOR_FIELDS(m_StoreItemID, m_ExchangeItemID);
    QUOR_FIELD(m_FootNoteLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_ChestFillLightImage, m_ChestFillMediumImage, m_ChestFillFullImage, m_FillPercentage);
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
    QUOR_METHOD(ImportVariable03);
}
QUOR_REGISTER(EventComponentPiggyBankDB) {}

Ref<StoreItemData> EventComponentPiggyBankData::StoreItemData() const {
    return StoreItemDB::GetOrDefault(m_StoreItemID);
}

Ref<ExchangeItemData> EventComponentPiggyBankData::ExchangeItemData() const {
    return ExchangeItemDB::GetOrDefault(m_ExchangeItemID);
}

std::string EventComponentPiggyBankData::FootNote() const {
    return LocUtil::Localize(m_FootNoteLoc);
}

// Both IDs must name existing rows. The check stops at the first failure, so a row with two bad
// IDs reports the store item first and the exchange item after that is corrected.
std::string EventComponentPiggyBankData::OnDataValidate() {
    if (!StoreItemDB::Contains(m_StoreItemID))
        return Concat("[EventComponentPiggyBankData] ", m_ID, " must contain a valid ", m_StoreItemID);
    if (!ExchangeItemDB::Contains(m_ExchangeItemID))
        return Concat("[EventComponentPiggyBankData] ", m_ID, ": ExchangeItemID '", m_ExchangeItemID,
                      "' does not exist in ExchangeItemData");
    return {};
}

Ref<EventControllerBase> EventComponentPiggyBankData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentPiggyBankController::TryCreate(this, eventState, serverComponent);
}

void EventComponentPiggyBankDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ExchangeItemDB>());
    dependencies.push_back(&TypeOf<StoreItemDB>());
}

void EventComponentPiggyBankController::OnInitialize(const Ref<EventComponentEmptyServerState>&) {
    m_Subscriptions.Add<StoreMessage>(StoreMessage::Type::ItemPurchase,
                                      Bind(this, &EventComponentPiggyBankController::OnItemPurchase));
    // The event ID in the key keeps the stored amounts of different events apart.
    m_PiggyBankAmountKey = AmountKeyPrefix + EventID();
    const Ref<EventState> event = Event();
    // The purchase handler and the key are set before this exit, so an event without button data
    // still reacts to its purchase; it just gets no hub handlers.
    if (!event || !event->PrimaryVisData() || !event->PrimaryVisData()->ButtonData()) return;
    // Last of all handlers, so that the hub has taken everything the return brought.
    constexpr int32_t last = std::numeric_limits<int32_t>::max();
    m_HubSubscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                             Bind(this, &EventComponentPiggyBankController::OnGameStateChangeFinished),
                                             last);
    m_HubSubscriptions.Add<MenuMessage>(MenuMessage::Type::Closed,
                                        Bind(this, &EventComponentPiggyBankController::OnMenuClosed), last);
}

void EventComponentPiggyBankController::OnDestroy() {
    m_Subscriptions.Clear();
    m_HubSubscriptions.Clear();
}

void EventComponentPiggyBankController::RegisterMainHubEventButton(const Ref<MainHubEventButtonWidget>& button) {
    m_HubEventButtonWidget = button;
}

void EventComponentPiggyBankController::OnGameStateChangeFinished(const GameStateMessage::StateChange& change) {
    if (change.State == GameState::MainMenu) TryToTriggerFlyCurrencyEffect();
}

void EventComponentPiggyBankController::OnMenuClosed(const GameMenu& menu) {
    // Closing the dungeon menu is treated like arriving in the main menu; other menus are ignored.
    if (dynamic_cast<const DungeonMenu*>(&menu)) TryToTriggerFlyCurrencyEffect();
}

// A gap at any link of the chain from event to button data gives null, which the caller reports as
// a missing item.
Ref<ItemData> EventComponentPiggyBankController::BankItem() const {
    const Ref<EventState> event = Event();
    const Ref<EventVisData> vis = event ? event->PrimaryVisData() : nullptr;
    const Ref<EventVisButtonData> button = vis ? vis->ButtonData() : nullptr;
    return button ? button->GetItemData() : nullptr;
}

// The exchange's largest input doubles as the size of the bank, so both limits come from one
// number. Without a row or an exchange it is 0.
int32_t EventComponentPiggyBankController::Capacity() const {
    const Ref<EventComponentPiggyBankData> row = Data();
    const Ref<::ExchangeItemData> exchange = row ? row->ExchangeItemData() : nullptr;
    return exchange ? exchange->MaxInAmount() : 0;
}

int32_t EventComponentPiggyBankController::LoadCurrentAmount() const {
    const int32_t stored = AccountPrefs::GetInt(m_PiggyBankAmountKey);
    // With an initial quantity of 20, a stored 0 loads as 20 and a stored 70 loads as 70. An event
    // that was never shown therefore starts from its initial amount.
    return stored == 0 ? GetInitialAmount() : stored;
}

void EventComponentPiggyBankController::SaveCurrentAmount(int32_t amount) const {
    AccountPrefs::SetInt(m_PiggyBankAmountKey, amount);
}

void EventComponentPiggyBankController::ResetCurrentAmount(int32_t amount) const {
    // Compares with m_LastAmount, not with the preference itself, so m_LastAmount has to be loaded
    // before this is called.
    if (amount != m_LastAmount) SaveCurrentAmount(amount);
}

void EventComponentPiggyBankController::TryToTriggerFlyCurrencyEffect() {
    const Ref<EventState> event = Event();
    if (!event || !event->PrimaryVisData() || !event->PrimaryVisData()->ButtonData()) {
        Core::DebugUtil::DevException("EventComponentPiggyBankController.OnGameStateTransition: ButtonData is null");
        return;
    }
    const Ref<ItemData> item = BankItem();
    if (!item) {
        Core::DebugUtil::Error("ItemData not found");
        return;
    }
    // Loaded before anything else because the reset below compares against it and the bar starts
    // from it.
    m_LastAmount = LoadCurrentAmount();
    const int32_t initial = GetInitialAmount();
    const int32_t held = QuorAccount::Inventory()->GetKeyQuantity(item->ID());
    int32_t current = held;
    if (held <= 0) {
        // Nothing is held although more or less than the initial amount was shown last, so the
        // stored amount is stale. Storing 0 makes the next load fall back to the initial amount:
        // after 100 was shown and the bank emptied, with an initial 20, a later count of 70 plays
        // from 20 to 70.
        if (m_LastAmount != initial) {
            Core::DebugUtil::Log(Concat("[", item->ID(), "] key not found, player has zero keys of this type so far"));
            ResetCurrentAmount(0);
            return;
        }
        Core::DebugUtil::Log(
            "OnGameStateTransition: No item in inventory, but is initial amount, so no need to show progress bar");
        // Making both amounts equal ends the method at the comparison below, without a sequence.
        current = m_LastAmount;
    }
    if (!m_HubEventButtonWidget) {
        Core::DebugUtil::Error("HubEventButtonWidget not found");
        return;
    }
    // Done before the gain is checked, so a full bank is marked even when there is nothing new to
    // play.
    if (held >= Capacity()) {
        const std::string tags[] = {FilledTag};
        const Ref<Breadcrumb> breadcrumb = Breadcrumb::GetOrCreate(EventID(), tags);
        breadcrumb->SetIsNew(true);
        m_HubEventButtonWidget->SetBreadcrumbTags(breadcrumb->GetTags());
    }
    // A count that is equal or lower plays nothing and leaves the stored amount as it is.
    if (m_LastAmount >= current) return;
    // The stored amount moves on only after the fly-in, so a second trigger during a sequence
    // would find the same gain and queue it again.
    if (m_ShowingProgressBar) {
        Core::DebugUtil::Error("Already showing progress bar");
        return;
    }
    BeginSequence(item, m_LastAmount, current);
}

void EventComponentPiggyBankController::BeginSequence(const Ref<ItemData>& item, int32_t last, int32_t current) {
    // Set before queuing, since the popup may wait behind other menus while further triggers
    // arrive.
    m_ShowingProgressBar = true;
    // The popup stays until the bar has played: closing it at once, under the fly-in that its action opens, would
    // close a menu that is not on top.
    MenuManager::Instance()->EnqueueMenu<QueueCallbackPopup>(
        static_cast<MenuManager::QueuePriority>(SequenceQueuePriority),
        New<QueueCallbackPopupData>(
            Bind(this, [this, item, last, current] { PlayProgressBarSequence(item, last, current); }), false));
}

void EventComponentPiggyBankController::PlayProgressBarSequence(const Ref<ItemData>& item, int32_t last,
                                                                int32_t current) {
    Core::DebugUtil::Log("PlayProgressBarSequence");
    // The button may be gone by the time the queued popup acts. Leaving through
    // OnProgressBarHidden closes the popup and clears the flag, which would otherwise block later
    // sequences.
    if (!m_HubEventButtonWidget) return OnProgressBarHidden();
    // The fly-in carries just the gain: from 100 to 150 it shows 50, while the bar gets both
    // totals.
    const Inventory::Entry delta[] = {{item->ID(), current - last}};
    const int32_t initial = GetInitialAmount();
    const int32_t capacity = Capacity();
    const auto onSequenceComplete = Bind(this, [this, last, current, initial, capacity] {
        // Checked again because the button can change while the fly-in plays.
        if (!m_HubEventButtonWidget) return OnProgressBarHidden();
        m_HubEventButtonWidget->ShowProgressBar(static_cast<float>(initial), static_cast<float>(last),
                                                static_cast<float>(current), capacity,
                                                Bind(this, &EventComponentPiggyBankController::OnProgressBarHidden));
        // Recorded once the fly-in has finished and the bar has been started. If the sequence
        // breaks off earlier, the old amount stays stored and the gain can be shown another time.
        m_LastAmount = current;
        SaveCurrentAmount(current);
    });
    RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
        delta, nullptr, nullptr, onSequenceComplete, m_HubEventButtonWidget->FlyToButton()));
}

void EventComponentPiggyBankController::OnProgressBarHidden() {
    // Also reached from the early exits, and the popup may already be closed, hence the test
    // before closing it.
    if (MenuManager::Instance()->IsMenuOpen<QueueCallbackPopup>())
        MenuManager::Instance()->CloseMenu<QueueCallbackPopup>();
    m_ShowingProgressBar = false;
}

void EventComponentPiggyBankController::OnItemPurchase(const StoreMessage::ItemPurchase& purchase) {
    const Ref<EventComponentPiggyBankData> row = Data();
    // Purchases are announced for every store item, so those that do not match this event's row
    // are dropped here.
    if (!row || !purchase.Data || purchase.Data->ID() != row->StoreItemID()) return;
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) events->TryUpdateEventState();
}

int32_t EventComponentPiggyBankController::GetInitialAmount() const {
    Ref<EventComponentItemGeneratorController> generator;
    const Ref<EventState> event = Event();
    // The starting amount belongs to a different component of the same event. A generator
    // controller without its row counts as missing too.
    if (!event || !event->TryGetController(generator) || !generator->Data()) {
        Core::DebugUtil::DevException(
            Format("ERROR! {0}.GetInitalAmount - ItemGeneratorController is NULL!", ToString()));
        return 0;
    }
    return generator->Data()->InitialQuantity();
}
