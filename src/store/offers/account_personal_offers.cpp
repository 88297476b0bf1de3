/*
 * Gathers the personal offers that are due when the carousel asks, and stamps in the account state
 * when they were first shown and last closed. On creation it subscribes to close messages, joins
 * the carousel director as a provider and builds its list of rules. A query picks one of two
 * provider calls by its source, runs it on the rules in list order and wraps the resulting rows as
 * offers. The rules are handed the same account state that the stamps are written to.
 */
#include "store/offers/account_personal_offers.h"

#include "core/options/quor_debug_options.h"
#include "data/requirements/requirement_db.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "store/carousel/carousel_director.h"
#include "store/offers/personal_offer.h"
#include "store/offers/personal_offer_data.h"
#include "store/offers/personal_offer_providers.h"

QUOR_REGISTER(AccountPersonalOffers) {}

namespace {

constexpr const char* StoreRefreshedRequirement = "StoreRefreshed";

/// Asks the requirement table that is live when it is asked, since loading the tables replaces it.
class LiveRequirementChecker : public IRequirementChecker {
public:
    bool MeetsRequirements(const Ref<IRequired>& required, const RequirementArgs& args) const override {
        return RequirementDataChecker(RequirementDB::Instance()).MeetsRequirements(required, args);
    }
    int GetRequirementsCount(const Ref<IRequired>& required) const override {
        return RequirementDataChecker(RequirementDB::Instance()).GetRequirementsCount(required);
    }
};

} // namespace

// Carousel.

std::vector<Ref<ICarouselInfo>> AccountPersonalOffers::GetInfo(const Ref<CarouselInfoContext>& context) {
    std::vector<Ref<ICarouselInfo>> infos;
    const auto requirements = RequirementDB::Instance();
    // A requirement table that is not there yet counts like an unmet requirement: the carousel
    // gets an empty list, and no offer is stamped as first shown.
    if (!requirements || !requirements->MeetsRequirements(StoreRefreshedRequirement)) return infos;
    for (const Ref<PersonalOffer>& offer : CreateOffers(context)) infos.push_back(offer);
    return infos;
}

std::vector<Ref<PersonalOffer>> AccountPersonalOffers::CreateOffers(const Ref<CarouselInfoContext>& context) {
    std::vector<Ref<PersonalOffer>> offers;
    const Selector select = GetSelector(*context);
    for (const Ref<PersonalOfferProvider>& provider : m_Policies) {
        for (const Ref<PersonalOfferData>& offer : select(*provider)) offers.push_back(ConvertOffer(offer, context));
    }
    return offers;
}

AccountPersonalOffers::Selector AccountPersonalOffers::GetSelector(const CarouselInfoContext& context) {
    // Every source but the button selects the full-screen list; an unknown source is rejected
    // later, by the constructor of PersonalOffer.
    return context.Source() == CarouselInfoSource::OnButtonClick ? &GetPopupOffers : &GetFullscreenOffers;
}

std::vector<Ref<PersonalOfferData>> AccountPersonalOffers::GetFullscreenOffers(PersonalOfferProvider& provider) {
    return provider.GetFullscreenOffers();
}

std::vector<Ref<PersonalOfferData>> AccountPersonalOffers::GetPopupOffers(PersonalOfferProvider& provider) {
    return provider.GetPopupOffers();
}

Ref<PersonalOffer> AccountPersonalOffers::ConvertOffer(const Ref<PersonalOfferData>& offer,
                                                       const Ref<CarouselInfoContext>& context) {
    // Stamping must come before reading, and it keeps an older stamp, so a repeated query does not
    // restart the countdown. An offer stamped at 1000 and queried again at 1600 still gets 1000 as
    // its first showing.
    m_State->SetFirstShownTimestamp(offer->ID());
    return New<PersonalOffer>(offer, *context, m_State->GetFirstShownTime(offer->ID()));
}

void AccountPersonalOffers::OnCarouselItemClosed(const CarouselMessage::Data& data) {
    const auto offer = Cast<PersonalOffer>(data.Info);
    // The carousel may close cards of other providers too; the cast drops those that are not
    // personal offers.
    if (!offer) return;
    m_State->SetLastShownTimestamp(offer->ID());
    // Changes nothing while the stamp from ConvertOffer is there; it fills the gap if the record
    // was cleared while the card was open.
    m_State->SetFirstShownTimestamp(offer->ID());
    ForceDirty("AccountPersonalOffers.OnCarouselItemClosed()");
}

// Rules.

void AccountPersonalOffers::SetupPolicies() {
    // This runs on creation and again after each initialization from disk or server, so the old
    // rules have to go first, or each offer would be listed several times.
    m_Policies.clear();
    const auto store = New<QuorAccountStore>();
    m_Policies.push_back(New<NormalPersonalOfferProvider>(m_State, store));
    const auto checker = New<LiveRequirementChecker>();
    // The log callback holds this object weakly: the object owns the rule through m_Policies, and
    // a strong reference back would keep both alive. Once the object is gone, the text is dropped.
    m_Policies.push_back(
        New<CyclicPersonalOfferProvider>(m_State, store, checker, New<LiveOfferCycleDB>(),
                                         [self = Weak<AccountPersonalOffers>(this)](const std::string& text) {
                                             if (const auto offers = self.Lock()) offers->Log(text);
                                         }));
    // The debug option is passed as a function, so it is read when the rule calls it and not fixed
    // when the list is built.
    m_Policies.push_back(New<OneOffPersonalOfferProvider>(
        m_State, store, [] { return QuorDebugOptions::StoreShowOneOffAllTime.IsSet(); }));
}

void AccountPersonalOffers::SetTimeScale(int32_t value) {
    // Checked before the assignment, so a refused value leaves the old scale. A scale of 0 would
    // make every reported elapsed time zero, and a negative one would turn it backwards.
    if (value < 1) throw engine::OutOfRangeException("value: Time scale can not be less than one!");
    m_State->TimeScale = value;
}

void AccountPersonalOffers::Log(const std::string& text) const {
    AccountSubstateBase::Log("PersonalOffer", text);
}

// Life.

void AccountPersonalOffers::OnCreate() {
    QuorAccountSubstate::OnCreate();
    m_Subscriptions.Add<CarouselMessage>(CarouselMessage::Type::OnItemClosed,
                                         Bind(this, &AccountPersonalOffers::OnCarouselItemClosed));
    Director::GetOrCreate<CarouselDirector>()->AddProvider(Ref<ICarouselInfoProvider>(this));
    SetupPolicies();
}

void AccountPersonalOffers::OnDestroy() {
    m_Subscriptions.Clear();
    // Uses Get where OnCreate uses GetOrCreate, so that teardown does not create a carousel
    // director just to leave it.
    if (const auto carousel = Director::Get<CarouselDirector>())
        carousel->RemoveProvider(Ref<ICarouselInfoProvider>(this));
}
