#pragma once

#include <cstdint>
#include <string>

#include "core/messaging/messaging.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "store/carousel/carousel_info.h"
#include "store/offers/store_offer.h"
#include "ui/menus/menu_data.h"

/// A store item that the event offers on the store's carousel and after its battles.
class EventComponentStoreOfferData : public EventComponentData, public virtual IDataValidate {
    QUOR_TYPE(EventComponentStoreOfferData);

public:
    const std::string& StoreItemID() const { return m_StoreItemID; }
    Ref<::StoreItemData> StoreItemData() const;
    /// None without a sale row.
    Ref<::StoreSaleData> StoreSaleData() const;
    /// None without a model view row.
    Ref<::ModelViewData> ModelViewData() const;
    const std::string& PrefabName() const { return m_PrefabName; }
    int32_t GlobalDisplayPriority() const { return m_GlobalDisplayPriority; }
    int32_t SecondsRemainingTieBreaker() const { return m_SecondsRemainingTieBreaker; }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;
    std::string OnDataValidate() override;

private:
    std::string m_StoreItemID;
    std::string m_StoreSaleID;
    std::string m_PrefabName;
    int32_t m_GlobalDisplayPriority = 0;
    int32_t m_SecondsRemainingTieBreaker = 0;
    std::string m_ModelViewID;
};

/// No two offers may sell one store item.
class EventComponentStoreOfferDB
    : public EventComponentDBBase<EventComponentStoreOfferDB, EventComponentStoreOfferData>,
      public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// The event's offer, as the carousel, the offer popups and their analytics see it. The restricted build flavour
/// shows no event offers: there every offer controller is invalid.
class EventComponentStoreOfferController
    : public EventComponentController<EventComponentStoreOfferController, EventComponentStoreOfferData,
                                      EventComponentEmptyServerState>,
      public IStoreOffer,
      public ICarouselInfo,
      public IMenuData,
      public IMessageData {
public:
    static constexpr const char* Provider = "event_offers";

    bool IsValid() const override;

    Ref<::StoreItemData> StoreItemData() const override;
    Ref<::StoreSaleData> StoreSaleData() const override;
    Ref<::ModelViewData> ModelViewData() const override;
    bool HasSaleData() const override { return StoreSaleData() != nullptr; }
    /// The event's ID.
    std::string GetUniqueID() const override { return EventID(); }
    StoreOfferType Type() const override { return StoreOfferType::Normal; }

    /// The component row's ID.
    const std::string& ID() const override;
    std::string PrefabName() const override;
    std::string ProviderName() const override { return Provider; }
    int32_t GlobalDisplayPriority() const override;
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override;
    Ref<CarouselTabData> CarouselTab() const override;
    /// The store's server requirement ID of the offered item.
    std::string TargetID() const override;
    /// The event's time left in its current phase.
    float GetSecondsRemaining() const override { return Timing().CurrentTimeRemaining(); }
    bool CanShowInCarouselPopup() const override { return true; }

    /// (sale cost − product cost) / sale cost, for analytics; 0 without a sale row. Throws
    /// `InvalidOperationException` without the in-app purchase service.
    double GetDiscount() const;
};
