#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/date_time.h"
#include "store/carousel/carousel_info.h"
#include "store/offers/store_offer.h"
#include "store/ui/store_item_timer.h"

class IPersonalOfferData;
class PersonalOfferVisData;

/// One personal offer as its carousel card and the store's offer widget show it. Its looks follow the query: the
/// popup's from the carousel button, the full-screen ones at login and after a battle.
class PersonalOffer : public IStoreOffer, public ICarouselInfo {
public:
    static constexpr const char* Provider = "personal_offers";

    /// Throws `InvalidOperationException` "Invalid Source: {0}" for an unknown source.
    PersonalOffer(Ref<IPersonalOfferData> data, const CarouselInfoContext& context, DateTime firstShowTime);

    Ref<::StoreItemData> StoreItemData() const override;
    Ref<::StoreSaleData> StoreSaleData() const override;
    Ref<::ModelViewData> ModelViewData() const override;
    bool HasSaleData() const override;
    std::string GetUniqueID() const override;
    StoreOfferType Type() const override;

    const std::string& ID() const override;
    std::string ProviderName() const override { return Provider; }
    int32_t GlobalDisplayPriority() const override;
    std::string TargetID() const override { return m_TargetID; }
    int32_t SecondsRemainingTieBreakerDisplayPriority() const override;
    /// The display duration less the time since the first showing, on the corrected clock; negative once it has run
    /// out. The development time scale does not apply.
    float GetSecondsRemaining() const override;
    bool CanShowInCarouselPopup() const override { return true; }
    std::string PrefabName() const override;
    Ref<CarouselTabData> CarouselTab() const override;

    std::vector<Color> Colors() const;
    const Ref<IPersonalOfferData>& Data() const { return m_Data; }
    const Ref<PersonalOfferVisData>& VisData() const { return m_VisData; }
    DateTime FirstShowTime() const { return m_FirstShowTime; }

private:
    Ref<IPersonalOfferData> m_Data;
    DateTime m_FirstShowTime;
    std::string m_TargetID;
    Ref<PersonalOfferVisData> m_VisData;
};

/// The countdown of a personal offer; one-off offers show none.
class PersonalOfferTimer : public StoreItemTimer {
public:
    /// Throws `ArgumentNullException` for a missing offer.
    explicit PersonalOfferTimer(Ref<PersonalOffer> offer);

    void Setup(const Ref<TimerView>& view, const Ref<::StoreItemData>& item) override;
    void Update() override;

private:
    Ref<PersonalOffer> m_Offer;
};
