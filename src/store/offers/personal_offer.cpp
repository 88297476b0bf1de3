/*
 * Presents one offer row to the carousel and the store. Item, sale, type and duration are read
 * from the row on demand, while prefab, priorities, model and colours come from the looks that the
 * constructor picks once by the query's source. Where the row has no looks for that source, the
 * getters fall back to zero, empty or null. The timer class feeds the offer's remaining seconds to
 * the store's countdown.
 */
#include "store/offers/personal_offer.h"

#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "store/carousel/carousel_tab_data.h"
#include "store/offers/personal_offer_data.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_item_data.h"

namespace {

Ref<PersonalOfferVisData> VisDataFor(const IPersonalOfferData& data, CarouselInfoSource source) {
    switch (source) {
        case CarouselInfoSource::OnLogin:
        case CarouselInfoSource::OnPostBattle: return data.FullscreenVisData();
        case CarouselInfoSource::OnButtonClick: return data.PopupVisData();
    }
    // A source added to the enum needs a case above, or building a personal offer for it throws.
    throw engine::InvalidOperationException(Format("Invalid Source: {0}", static_cast<int>(source)));
}

} // namespace

PersonalOffer::PersonalOffer(Ref<IPersonalOfferData> data, const CarouselInfoContext& context, DateTime firstShowTime)
    : m_Data(std::move(data)), m_FirstShowTime(firstShowTime) {
    if (!m_Data) throw engine::ArgumentNullException("data");
    // Without an account store the target ID stays empty, and the offer is still built.
    if (const auto store = Director::Get<AccountStore>()) m_TargetID = store->GetServerRequirementID(*StoreItemData());
    m_VisData = VisDataFor(*m_Data, context.Source());
}

Ref<StoreItemData> PersonalOffer::StoreItemData() const {
    return m_Data->StoreItemData();
}

Ref<StoreSaleData> PersonalOffer::StoreSaleData() const {
    return m_Data->StoreSaleData();
}

Ref<ModelViewData> PersonalOffer::ModelViewData() const {
    return m_VisData ? m_VisData->ModelViewData() : nullptr;
}

bool PersonalOffer::HasSaleData() const {
    return m_Data->HasSaleData();
}

std::string PersonalOffer::GetUniqueID() const {
    // The store item's ID, not the offer's own. It still tells personal offers apart, since table
    // validation refuses two of them with the same item.
    return StoreItemData()->ID();
}

StoreOfferType PersonalOffer::Type() const {
    return m_Data->OfferType();
}

const std::string& PersonalOffer::ID() const {
    return m_Data->ID();
}

int32_t PersonalOffer::GlobalDisplayPriority() const {
    return m_VisData ? m_VisData->GlobalDisplayPriority() : 0;
}

int32_t PersonalOffer::SecondsRemainingTieBreakerDisplayPriority() const {
    return m_VisData ? m_VisData->SecondsRemainingTieBreaker() : 0;
}

float PersonalOffer::GetSecondsRemaining() const {
    const TimeSpan shownFor = Chrono::UtcNow() - m_FirstShowTime;
    // With a duration of 3600 seconds this gives 3000 after 600 seconds and -400 after 4000.
    // Nothing clamps it, so callers must expect values below zero.
    return static_cast<float>((m_Data->DisplayDuration() - shownFor).TotalSeconds());
}

std::string PersonalOffer::PrefabName() const {
    return m_VisData ? m_VisData->PrefabName() : std::string();
}

Ref<CarouselTabData> PersonalOffer::CarouselTab() const {
    return CarouselTabData::Offers();
}

std::vector<Color> PersonalOffer::Colors() const {
    return m_VisData ? m_VisData->GetColors() : std::vector<Color>{};
}

PersonalOfferTimer::PersonalOfferTimer(Ref<PersonalOffer> offer) : m_Offer(std::move(offer)) {
    if (!m_Offer) throw engine::ArgumentNullException("offer");
}

void PersonalOfferTimer::Setup(const Ref<TimerView>& view, const Ref<::StoreItemData>& item) {
    StoreItemTimer::Setup(view, item);
    // Update returns early for the same type, so no later tick sets a time on the timer disabled
    // here.
    if (m_Offer->Type() == StoreOfferType::OneOff) DisableTimer();
}

void PersonalOfferTimer::Update() {
    if (m_Offer->Type() == StoreOfferType::OneOff) return;
    UpdateTimer(TimeSpan::FromSeconds(m_Offer->GetSecondsRemaining()));
}
