#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "engine/base/containers.h"
#include "store/carousel/carousel_info.h"
#include "store/purchases/store_message.h"
#include "store/purchases/store_purchase.h"

class AccountBattleState;
class EventComponentStoreOfferController;

/// A purchase made from an event's offer card.
class EventStoreOfferPurchaseContext : public StorePurchaseContext {
public:
    EventStoreOfferPurchaseContext(std::string contextUUID, Ref<EventComponentStoreOfferController> controller)
        : StorePurchaseContext(std::move(contextUUID)), Controller(std::move(controller)) {}

    const Ref<EventComponentStoreOfferController> Controller;
};

/// A post-battle offer chosen for its popup: which offer, after which battle, and how often it has been shown.
class EventStoreOfferPopupDisplayedContext : public virtual Object, public IMessageData {
public:
    /// Counts the showing in the account's preferences.
    EventStoreOfferPopupDisplayedContext(Ref<EventComponentStoreOfferController> controller, std::string contextUUID,
                                         std::string trigger);
    /// The preference that counts an offer's showings: event ID, "/", component ID and "_SEEN_COUNT".
    static std::string SeenCountKey(const EventComponentStoreOfferController& controller);

    std::string UUID;
    Ref<EventComponentStoreOfferController> Controller;
    std::string ContextUUID;
    std::string Trigger;
    int32_t OfferShownCount = 0;
};

/// How a post-battle offer popup was closed.
class EventStoreOfferPopupClosedContext : public virtual Object, public IMessageData {
public:
    EventStoreOfferPopupClosedContext(Ref<EventStoreOfferPopupDisplayedContext> displayed, int32_t purchaseCount,
                                      float popupDuration)
        : DisplayedContext(std::move(displayed)), PurchaseCount(purchaseCount), PopupDuration(popupDuration) {}

    const std::string& UUID() const { return DisplayedContext->UUID; }
    const Ref<EventComponentStoreOfferController>& Controller() const { return DisplayedContext->Controller; }
    const std::string& ContextUUID() const { return DisplayedContext->ContextUUID; }
    const std::string& Trigger() const { return DisplayedContext->Trigger; }
    int32_t OfferShownCount() const { return DisplayedContext->OfferShownCount; }

    Ref<EventStoreOfferPopupDisplayedContext> DisplayedContext;
    int32_t PurchaseCount = 0;
    float PopupDuration = 0;
};

/// Gives the carousel the events' offers that can be bought, and keeps the rotation of the offers chosen after event
/// battles. What it chooses is held until the next arrival in the hub; no popup shows it.
class EventStoreOfferDirector : public IDirector, public IPostCreateDirector, public ICarouselInfoProvider {
    QUOR_TYPE(EventStoreOfferDirector);

public:
    void OnCreate() override;
    void OnDestroy() override;
    std::vector<Ref<ICarouselInfo>> GetInfo(const Ref<CarouselInfoContext>& context) override;
    void OnPostCreate() override;

    /// The offers of the events in Main, the event with the least time left in its phase first.
    static std::vector<Ref<EventComponentStoreOfferController>> GetControllersWithPurchasableItem();
    static std::vector<Ref<EventComponentStoreOfferController>> GetSortedControllersWithPurchasableItemForEvent(
        std::string_view eventID);
    /// Descending tie-breakers.
    static bool CompareControllerByPriority(const Ref<EventComponentStoreOfferController>& x,
                                            const Ref<EventComponentStoreOfferController>& y);
    bool TryGetPostBattleOfferForEvent(const std::string& eventID, Ref<EventComponentStoreOfferController>& controller);
    const Ref<EventStoreOfferPopupDisplayedContext>& OfferContext() const { return m_OfferContext; }

    void OnBattleComplete(const AccountBattleState& battle);
    void OnStoreItemPurchased(const StoreMessage::ItemPurchase& purchase);
    void OnGameStateTransitionFinished(const GameStateMessage::StateChange& change);

private:
    OrderedMap<std::string, std::vector<Ref<EventComponentStoreOfferController>>> m_ShownOffers;
    Ref<EventStoreOfferPopupDisplayedContext> m_OfferContext;
    int32_t m_CompletedBattles = 0;
    MessageSubscriptions m_Subscriptions;
};
