/*
 * Ties the rows of carousel tabs to their workbook and gives code two fixed rows by ID, along with
 * a localized name and the button type for analytics. Validation demands the same two IDs that the
 * accessors look up.
 */
#include "store/carousel/carousel_tab_data.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(CarouselTabData) {
    type.Mark(DatabaseSourceAttribute{"CarouselData.xlsx"});
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_DisplayPriority);
}
QUOR_REGISTER(CarouselTabDB) {}

Ref<CarouselTabData> CarouselTabData::Offers() {
    return CarouselTabDB::Get(OffersID);
}

Ref<CarouselTabData> CarouselTabData::News() {
    return CarouselTabDB::Get(NewsID);
}

std::string CarouselTabData::LocalizedName() const {
    return LocUtil::Localize(m_NameLoc);
}

AnalyticsButtonBehaviour::ButtonType CarouselTabData::GetButtonType() const {
    using ButtonType = AnalyticsButtonBehaviour::ButtonType;
    if (m_ID == OffersID) return ButtonType::Offers_Tab;
    if (m_ID == NewsID) return ButtonType::News_Tab;
    // A tab that the table adds beyond the two known IDs is reported as Undefined until it gets a
    // line above.
    return ButtonType::Undefined;
}

std::string CarouselTabDB::OnDataValidate() {
    for (const char* id : {CarouselTabData::OffersID, CarouselTabData::NewsID}) {
        Ref<CarouselTabData> row;
        // Stops at the first missing row, so a second one shows up only after the first is added.
        if (!TryGet(id, row)) return Concat("At item with ID ", id, " is required and was not found");
    }
    return {};
}
