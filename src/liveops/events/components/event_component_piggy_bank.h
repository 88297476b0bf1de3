#pragma once

#include <string>

#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "store/purchases/store_message.h"

class ExchangeItemData;
class GameMenu;
class ItemData;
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
/// In the hub it shows what the bank gained since the hub showed it last: the currency flies into the event's hub
/// button, whose bar then runs from the old amount to the new one, and a full bank marks the event's breadcrumb.
class EventComponentPiggyBankController
    : public EventComponentController<EventComponentPiggyBankController, EventComponentPiggyBankData,
                                      EventComponentEmptyServerState> {
public:
    static constexpr const char* AmountKeyPrefix = "PiggyBankEventCurrentAmount_";
    static constexpr const char* FilledTag = "Filled";
    /// Behind every other menu of the queue.
    static constexpr int32_t SequenceQueuePriority = -10000;

    /// What the event's item generator starts the bank with; 0, with a developer error, without a generator.
    int32_t GetInitialAmount() const;
    /// The amount the hub showed last; a stored 0 stands for the initial amount.
    int32_t LoadCurrentAmount() const;
    void SaveCurrentAmount(int32_t amount) const;
    /// Stores `amount` when it differs from the amount shown last.
    void ResetCurrentAmount(int32_t amount) const;
    static bool CanShowSequence(int32_t last, int32_t current) { return last < current; }
    bool IsAmountInitialAmount(int32_t amount) const { return amount == GetInitialAmount(); }
    /// A development hook; the server's state needs no faking here.
    void FakeServerUpdate() {}

    void RegisterMainHubEventButton(const Ref<MainHubEventButtonWidget>& button) override;
    void OnItemPurchase(const StoreMessage::ItemPurchase& purchase);
    /// On each return to the hub: plays what the bank gained.
    void TryToTriggerFlyCurrencyEffect();

    const std::string& AmountKey() const { return m_PiggyBankAmountKey; }
    bool IsShowingProgressBar() const { return m_ShowingProgressBar; }
    const Ref<MainHubEventButtonWidget>& HubEventButtonWidget() const { return m_HubEventButtonWidget; }

protected:
    void OnInitialize(const Ref<EventComponentEmptyServerState>& state) override;
    void OnDestroy() override;

private:
    /// The event's hub button counts this item; none without button data or a known item.
    Ref<ItemData> BankItem() const;
    int32_t Capacity() const;
    void BeginSequence(const Ref<ItemData>& item, int32_t last, int32_t current);
    void PlayProgressBarSequence(const Ref<ItemData>& item, int32_t last, int32_t current);
    void OnProgressBarHidden();
    void OnGameStateChangeFinished(const GameStateMessage::StateChange& change);
    void OnMenuClosed(const GameMenu& menu);

    int32_t m_LastAmount = 0;
    std::string m_PiggyBankAmountKey;
    bool m_ShowingProgressBar = false;
    Ref<MainHubEventButtonWidget> m_HubEventButtonWidget;
    MessageSubscriptions m_Subscriptions;
    MessageSubscriptions m_HubSubscriptions;
};
