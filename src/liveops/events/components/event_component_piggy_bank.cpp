#include "liveops/events/components/event_component_piggy_bank.h"

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_item_generator.h"
#include "liveops/events/event_state.h"
#include "store/tables/store_item_data.h"
#include "ui/localization/loc_util.h"

QUOR_REGISTER(EventComponentPiggyBankData) {
    QUOR_FIELDS(m_StoreItemID, m_ExchangeItemID, m_FootNoteLoc, m_ChestFillLightImage, m_ChestFillMediumImage,
                m_ChestFillFullImage, m_FillPercentage);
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
    Core::DebugUtil::LogOnce("The piggy bank does not show its gains on the hub's event button yet");
    m_Subscriptions.Add<StoreMessage>(StoreMessage::Type::ItemPurchase,
                                      Bind(this, &EventComponentPiggyBankController::OnItemPurchase));
}

void EventComponentPiggyBankController::OnDestroy() {
    m_Subscriptions.Clear();
}

void EventComponentPiggyBankController::OnItemPurchase(const StoreMessage::ItemPurchase& purchase) {
    const Ref<EventComponentPiggyBankData> row = Data();
    if (!row || !purchase.Data || purchase.Data->ID() != row->StoreItemID()) return;
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) events->TryUpdateEventState();
}

int32_t EventComponentPiggyBankController::GetInitialAmount() const {
    Ref<EventComponentItemGeneratorController> generator;
    const Ref<EventState> event = Event();
    if (!event || !event->TryGetController(generator) || !generator->Data()) {
        Core::DebugUtil::DevException(
            Format("ERROR! {0}.GetInitalAmount - ItemGeneratorController is NULL!", ToString()));
        return 0;
    }
    return generator->Data()->InitialQuantity();
}
