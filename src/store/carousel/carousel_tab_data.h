#pragma once

#include <string>

#include "analytics/events/analytics_button.h"
#include "data/tables/data_table.h"

/// A tab of the carousel popup. The rows "Offers" and "News" must exist.
class CarouselTabData : public DataBin {
    QUOR_TYPE(CarouselTabData);

public:
    static constexpr const char* OffersID = "Offers";
    static constexpr const char* NewsID = "News";

    /// The tab of personal offers and event store offers, and that of news cards.
    static Ref<CarouselTabData> Offers();
    static Ref<CarouselTabData> News();

    std::string LocalizedName() const;
    int32_t DisplayPriority() const { return m_DisplayPriority; }
    AnalyticsButtonBehaviour::ButtonType GetButtonType() const;

private:
    std::string m_NameLoc;
    /// Higher comes first.
    int32_t m_DisplayPriority = 0;
};

class CarouselTabDB : public DataBaseBin<CarouselTabDB, CarouselTabData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override;
};
