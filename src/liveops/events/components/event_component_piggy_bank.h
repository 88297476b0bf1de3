#pragma once

#include <string>

#include "core/messaging/message_subscriptions.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "store/purchases/store_message.h"

class ExchangeItemData;
class StoreItemData;

/// A chest that an event's currency fills up to the capacity of its exchange, sold by a store item. Buying it pays
/// the chest out and ends the event, both on the server, in the purchase itself.
class EventComponentPiggyBankData : public EventComponentData, public virtual IDataValidate {
    QUOR_TYPE(EventComponentPiggyBankData);

public:
    const std::string& StoreItemID() const { return m_StoreItemID; }
    const std::string& ExchangeItemID() const { return m_ExchangeItemID; }
    Ref<::StoreItemData> StoreItemData() const;
    Ref<::ExchangeItemData> ExchangeItemData() const;
    std::string FootNote() const;
    const std::string& ChestFillLightImage() const { return m_ChestFillLightImage; }
    const std::string& ChestFillMediumImage() const { return m_ChestFillMediumImage; }
    const std::string& ChestFillFullImage() const { return m_ChestFillFullImage; }
    float FillPercentage() const { return m_FillPercentage; }

    void ImportVariable01(const std::string& image) { m_ChestFillLightImage = image; }
    void ImportVariable02(const std::string& image) { m_ChestFillMediumImage = image; }
    void ImportVariable03(const std::string& image) { m_ChestFillFullImage = image; }
    std::string OnDataValidate() override;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_StoreItemID;
    std::string m_ExchangeItemID;
    std::string m_FootNoteLoc;
    std::string m_ChestFillLightImage;
    std::string m_ChestFillMediumImage;
    std::string m_ChestFillFullImage;
    float m_FillPercentage = 0;
};

class EventComponentPiggyBankDB : public EventComponentDBBase<EventComponentPiggyBankDB, EventComponentPiggyBankData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The piggy bank of one event. Once its store item is bought, the server has paid the bank and ended the event, so
/// the events are fetched again, whoever completed the purchase (the popup, or a purchase finished after a restart).
// TODO(liveops/events/ui): the hub half of the piggy bank (the fly-in into the event's hub button, its progress bar
// and the "Filled" breadcrumb), which waits for the hub event button.
class EventComponentPiggyBankController
    : public EventComponentController<EventComponentPiggyBankController, EventComponentPiggyBankData,
                                      EventComponentEmptyServerState> {
public:
    /// What the event's item generator starts the bank with; 0, with a developer error, without a generator.
    int32_t GetInitialAmount() const;
    void OnItemPurchase(const StoreMessage::ItemPurchase& purchase);

protected:
    void OnInitialize(const Ref<EventComponentEmptyServerState>& state) override;
    void OnDestroy() override;

private:
    MessageSubscriptions m_Subscriptions;
};
