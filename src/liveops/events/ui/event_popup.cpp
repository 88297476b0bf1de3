/*
 * Implements the data records behind event popups and the behaviour the popups share. A record
 * takes its ID and looks either from an event the account holds or from the server's record of it.
 * The outro record also carries a currency conversion, which ApplyExchange sends to the inventory
 * through an event message.
 */
#include "liveops/events/ui/event_popup.h"

#include "analytics/model/analytics_contexts.h"
#include "core/logging/debug_util.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(EventPopupBase) {
    QUOR_FIELDS(m_VisDataWidget, m_CallToActionButton, m_DisplayPriority);
}

std::string EventPopupData::ID() const {
    return EventState ? EventState->EventID() : std::string();
}

Ref<EventVisData> EventPopupData::VisData() const {
    return EventState ? EventState->PrimaryVisData() : nullptr;
}

// The look is found through the member because `record` has been moved from by then. This relies
// on EventStateServer being declared before m_VisData.
EventPopupDataServer::EventPopupDataServer(Ref<::EventStateServer> record)
    : EventStateServer(std::move(record)), m_VisData(EventVisDB::GetOrDefault(EventStateServer->vis_data_id)) {}

std::string EventPopupDataServer::ID() const {
    return EventStateServer->event_id;
}

EventOutroPopupData::EventOutroPopupData(Ref<::EventStateServer> record, Inventory rewards)
    : EventPopupDataServer(std::move(record)),
      Rewards(std::move(rewards)),
      m_AnalyticsContext(New<EventContext>(engine::Guid::NewGuid().ToString())) {}

void EventOutroPopupData::ApplyExchange(bool playSequence) {
    // The flag is set before anything is routed, so a second call, even one made while the first
    // is still running, does nothing.
    if (std::exchange(m_Applied, true)) return;
    engine::Log::Info(Format("[Events] Exchanging items: {0}", Rewards.ToString()));
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                       ItemSourceData::EventCurrencyDisposal(), Rewards);
    transaction->ResourceAnalyticsContext = m_AnalyticsContext;
    EventMessage::Route(EventMessage::Type::ExchangeItems, transaction);
    if (!playSequence) return;
    Inventory given;
    // The transaction carries the whole signed change, but the sequence shows gains only: from -30
    // of one item and +3 of another, it shows just the 3.
    for (const auto& [id, count] : Rewards) {
        if (count > 0) given.Increase(id, count);
    }
    PlayRewardSequence(given, nullptr);
}

void EventPopupBase::Awake() {
    PopupMenu::Awake();
    if (m_CallToActionButton)
        m_CallToActionButton->RegisterOnActivePressed(Bind(this, &EventPopupBase::OnCallToActionClicked));
}

void EventPopupBase::OnCallToActionClicked() {
    CloseMenu();
}

void EventPopupBase::SetupVisData(const Ref<EventPopupDataBase>& data) const {
    if (m_VisDataWidget && data && data->VisData()) m_VisDataWidget->Setup(data->VisData());
}
