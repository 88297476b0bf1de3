/*
 * Works out which personal offers are due now, by three rules that share one account state: plain
 * offers, single showings and cycles. Each rule begins with what the store would sell, or ends by
 * checking it, and compares the times in the state with durations from the tables. The first two
 * only filter the offer table. The cyclic rule walks each cycle's chain, and asking it for offers
 * can count a finished turn and clear its display records, so its GetOffers is more than a query.
 * The last group of methods turns the same times into fractions and remaining spans for display.
 */
#include "store/offers/personal_offer_providers.h"

#include <algorithm>

#include "core/logging/str.h"
#include "data/requirements/requirement_base.h"
#include "data/values/global_tunables.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "store/offers/personal_offer_account_state.h"
#include "store/offers/personal_offer_data.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"

namespace {

// Gives progress from 0 to 1: 6 hours of 24 is 0.25, and 30 of 24 is held at 1. A whole of zero or
// less cannot be divided by, so it counts as finished once some time has passed and as 0 before
// that.
float Fraction(double part, double whole) {
    if (whole <= 0) return part > 0 ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(part / whole, 0.0, 1.0));
}

// Elapsed time keeps growing after an offer ends, so the plain difference turns negative: 24 hours
// minus 30 becomes zero here instead of minus 6.
TimeSpan NotBelowZero(TimeSpan span) {
    return span < TimeSpan::Zero() ? TimeSpan::Zero() : span;
}

} // namespace

// The shared rules.

PersonalOfferProvider::PersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store,
                                             Logger logger)
    : m_State(std::move(state)), m_Store(std::move(store)), m_Logger(std::move(logger)) {
    // The members are tested and not the parameters, which have been moved from by now.
    if (!m_State) throw engine::ArgumentNullException("state");
    if (!m_Store) throw engine::ArgumentNullException("store");
}

bool PersonalOfferProvider::IsOfferAvailable(const PersonalOfferData& offer) const {
    return m_Store->IsItemPurchasable(offer.StoreItemData());
}

std::vector<Ref<PersonalOfferData>> PersonalOfferProvider::GetAvailableOffers() const {
    std::vector<Ref<PersonalOfferData>> offers;
    for (const Ref<PersonalOfferData>& offer : PersonalOfferDB::GetValues()) {
        if (IsOfferAvailable(*offer)) offers.push_back(offer);
    }
    return offers;
}

// The comparison is strict: with a frequency of 3600 seconds, an offer last shown exactly 3600
// seconds ago still waits, and one at 3601 passes.
bool PersonalOfferProvider::EnoughTimeHasElapsedSinceLastShow(const PersonalOfferData& offer) const {
    const TimeSpan since = m_State->GetTimeSinceLastShown(offer.ID());
    return since == TimeSpan::Zero() || since.TotalSeconds() > GlobalTunableDB::PersonalOfferShowFrequency();
}

bool PersonalOfferProvider::IsOfferInprogress(const PersonalOfferData& offer) const {
    return m_State->GetTimeSinceFirstShown(offer.ID()) < offer.DisplayDuration();
}

// This and IsOfferInprogress both compare strictly, so at the exact end of its duration, with no
// extra, an offer is neither in progress nor over. The extra is a pause added to the display time:
// 24 hours and 6 of extra are over only after more than 30.
bool PersonalOfferProvider::IsOfferDisplayDurationOver(const PersonalOfferData& offer, TimeSpan extra) const {
    return m_State->GetTimeSinceFirstShown(offer.ID()) > offer.DisplayDuration() + extra;
}

void PersonalOfferProvider::Log(const std::string& text) const {
    // The logger is optional, and calling an empty std::function would throw. The one-off rule
    // passes none, so its log calls do nothing.
    if (m_Logger) m_Logger(text);
}

std::vector<Ref<PersonalOfferData>> PersonalOfferProvider::ShownLongEnoughAgo(
    std::vector<Ref<PersonalOfferData>> offers) const {
    std::erase_if(offers,
                  [this](const Ref<PersonalOfferData>& offer) { return !EnoughTimeHasElapsedSinceLastShow(*offer); });
    return offers;
}

// Normal and one-off offers.

std::vector<Ref<PersonalOfferData>> NormalPersonalOfferProvider::GetOffers() const {
    std::vector<Ref<PersonalOfferData>> offers = GetAvailableOffers();
    // An offer that was never shown stays in the list, because its elapsed time is not above its
    // duration; its clock starts with the first showing.
    std::erase_if(offers, [this](const Ref<PersonalOfferData>& offer) {
        return offer->OfferType() != StoreOfferType::Normal || IsOfferDisplayDurationOver(*offer, TimeSpan::Zero());
    });
    return offers;
}

OneOffPersonalOfferProvider::OneOffPersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store,
                                                         std::function<bool()> debugOverride)
    : PersonalOfferProvider(std::move(state), std::move(store)), m_DebugOverride(std::move(debugOverride)) {}

std::vector<Ref<PersonalOfferData>> OneOffPersonalOfferProvider::GetOffers() const {
    std::vector<Ref<PersonalOfferData>> offers = GetAvailableOffers();
    // The override is asked once, so that the whole list is judged by one answer. It only brings
    // back offers already seen; the offer type and the store's answer still count.
    const bool all = CanOverrideDebug();
    std::erase_if(offers, [this, all](const Ref<PersonalOfferData>& offer) {
        return offer->OfferType() != StoreOfferType::OneOff || (!all && m_State->HasSeenOffer(offer->ID()));
    });
    return offers;
}

// Cycles.

CyclicPersonalOfferProvider::CyclicPersonalOfferProvider(Ref<IPersonalOfferAccountState> state, Ref<IQuorStore> store,
                                                         Ref<IRequirementChecker> requirementChecker,
                                                         Ref<IOfferCycleDB> offerCycleDB, Logger logger)
    : PersonalOfferProvider(std::move(state), std::move(store), std::move(logger)),
      m_RequirementChecker(std::move(requirementChecker)),
      m_OfferCycleDB(std::move(offerCycleDB)) {
    if (!m_RequirementChecker) throw engine::ArgumentNullException("requirementChecker");
    if (!m_OfferCycleDB) throw engine::ArgumentNullException("offerCycleDB");
}

std::vector<Ref<IOfferCycle>> CyclicPersonalOfferProvider::GetCycles() const {
    return m_OfferCycleDB->GetCycles();
}

std::vector<Ref<PersonalOfferData>> CyclicPersonalOfferProvider::GetOffers() {
    std::vector<Ref<PersonalOfferData>> offers;
    for (const Ref<IOfferCycle>& cycle : GetCycles()) {
        // A repetition of zero turns the cycle off before its requirement is asked about or its
        // records are touched.
        if (cycle->Repetition() == 0) continue;
        const auto required = Cast<IRequired>(cycle);
        // An empty collection would count as met and stop the cycle for good, so the checker is
        // asked only when the cycle names one.
        if (required && !required->RequirementCollectionID().empty() &&
            m_RequirementChecker->MeetsRequirements(required)) {
            Log("Requirement was met for cycle: " + cycle->ID() + ", stopping the cycle process");
            continue;
        }
        const Ref<IOfferChain> chain = cycle->Chain();
        if (!chain || chain->Count() == 0) {
            // The tables promise a chain for every cycle that runs; one without cannot be walked.
            Log("Cycle " + cycle->ID() + " has no chain to walk, and is skipped");
            continue;
        }
        const Ref<PersonalOfferData> offer = IterateCycle(*cycle);
        // IterateChain checks the store only for the nodes before the one it returns, so the
        // returned offer is checked here. When it fails, the cycle gives no offer, though a
        // finished turn may still have been counted.
        if (offer && IsOfferAvailable(*offer)) offers.push_back(offer);
    }
    return offers;
}

// A finished turn is counted before the limit is tested, so the last allowed turn ends the cycle
// at once. With a repetition of 3 and 2 turns counted, a complete chain brings the count to 3 and
// the result is null. The chain must hold at least one node, which GetOffers checks first.
Ref<PersonalOfferData> CyclicPersonalOfferProvider::IterateCycle(const IOfferCycle& cycle) {
    const Ref<IOfferChain> chain = cycle.Chain();
    if (IsCycleComplete(*chain)) MarkCycleCompletion(cycle);
    return HasCycledEnough(cycle) ? nullptr : IterateChain(*chain);
}

// A turn ends only after the pause that belongs to the first node. With 24 hours for the last
// offer and 12 before the first, that is more than 36 hours after the last offer was first shown.
// In a chain of one node, first and last are the same.
bool CyclicPersonalOfferProvider::IsCycleComplete(const IOfferChain& chain) const {
    const Ref<IOfferChainNode> first = chain.GetNodeAt(0);
    const Ref<IOfferChainNode> last = chain.GetNodeAt(chain.Count() - 1);
    return IsOfferDisplayDurationOver(*last->Offer(), first->RequiredElapsedTime());
}

// Clearing the display records is what starts the next turn. With the old times left in place, the
// last offer would still look over, and the next walk would count the same turn again.
void CyclicPersonalOfferProvider::MarkCycleCompletion(const IOfferCycle& cycle) {
    m_State->CompleteCycle(cycle.ID());
    const Ref<IOfferChain> chain = cycle.Chain();
    for (int i = 0; i < chain->Count(); ++i) m_State->ClearDisplayRecords(chain->GetNodeAt(i)->Offer()->ID());
    Log(Format("Completing cycle: {0}, completed time:{1}/{2}", cycle.ID(),
               m_State->GetCycleCompletionCount(cycle.ID()),
               cycle.IsInfinite() ? std::string("infinite") : Format("{0}", cycle.Repetition())));
}

bool CyclicPersonalOfferProvider::HasCycledEnough(const IOfferCycle& cycle) const {
    return !cycle.IsInfinite() && m_State->GetCycleCompletionCount(cycle.ID()) >= cycle.Repetition();
}

// A later node comes up once the one before it has ended and the node's own pause has passed. With
// 24 hours for node 0 and a pause of 6 before node 1, node 0 is returned below 24 hours, null
// during the pause, and node 1 after more than 30.
Ref<PersonalOfferData> CyclicPersonalOfferProvider::IterateChain(const IOfferChain& chain) const {
    const Ref<PersonalOfferData> first = chain.GetNodeAt(0)->Offer();
    if (IsOfferInprogress(*first)) return first;
    for (int i = 1; i < chain.Count(); ++i) {
        const Ref<PersonalOfferData> previous = chain.GetNodeAt(i - 1)->Offer();
        // Once an earlier offer cannot be bought, the walk stops, so the nodes after it do not
        // come up.
        if (!IsOfferAvailable(*previous)) return nullptr;
        const Ref<IOfferChainNode> node = chain.GetNodeAt(i);
        if (IsOfferDisplayDurationOver(*previous, node->RequiredElapsedTime()) && IsOfferInprogress(*node->Offer()))
            return node->Offer();
    }
    return nullptr;
}

// The development page's views.

TimeSpan CyclicPersonalOfferProvider::GetTimeTillCompletion(const PersonalOfferData& offer) const {
    return NotBelowZero(offer.DisplayDuration() - m_State->GetTimeSinceFirstShown(offer.ID()));
}

// The wait runs from the first showing of the previous offer and covers its display as well as the
// delay: with 24 and 6 hours and 10 elapsed, 20 remain.
TimeSpan CyclicPersonalOfferProvider::GetTimeTillDelayCompletion(const PersonalOfferData& previous,
                                                                 TimeSpan delay) const {
    return NotBelowZero(delay + previous.DisplayDuration() - m_State->GetTimeSinceFirstShown(previous.ID()));
}

float CyclicPersonalOfferProvider::GetCompletion(const PersonalOfferData& offer) const {
    return Fraction(m_State->GetTimeSinceFirstShown(offer.ID()).TotalSeconds(), offer.DisplayDuration().TotalSeconds());
}

float CyclicPersonalOfferProvider::GetDelayCompletion(const PersonalOfferData& previous, TimeSpan delay) const {
    return Fraction(m_State->GetTimeSinceFirstShown(previous.ID()).TotalSeconds(),
                    (delay + previous.DisplayDuration()).TotalSeconds());
}

std::string CyclicPersonalOfferProvider::GetOfferName(const PersonalOfferData& offer) const {
    const Ref<StoreItemData> item = offer.StoreItemData();
    const Ref<StoreItemVisData> vis = item ? item->ExtraVis() : nullptr;
    return vis ? vis->LocalizedDescription() : offer.ID();
}

std::vector<OfferCycleNodeState> CyclicPersonalOfferProvider::GetNodes(const Ref<IOfferCycle>& cycle) const {
    std::vector<OfferCycleNodeState> nodes;
    const Ref<IOfferChain> chain = cycle ? cycle->Chain() : nullptr;
    if (!chain) return nodes;
    for (int i = 0; i < chain->Count(); ++i) {
        const Ref<IOfferChainNode> node = chain->GetNodeAt(i);
        const Ref<PersonalOfferData> offer = node->Offer();
        // The chain is read as a ring: node 0 of 3 waits on node 2, which is the same wait that
        // IsCycleComplete measures before a new turn.
        const Ref<PersonalOfferData> previous = chain->GetNodeAt(i == 0 ? chain->Count() - 1 : i - 1)->Offer();
        nodes.push_back({
            .IsAvailable = IsOfferAvailable(*offer),
            .Completion = GetCompletion(*offer),
            .DelayCompletion = GetDelayCompletion(*previous, node->RequiredElapsedTime()),
            .Data = offer,
            .Name = GetOfferName(*offer),
            .TimeTillCompletion = GetTimeTillCompletion(*offer),
            .TimeTillDelayCompletion = GetTimeTillDelayCompletion(*previous, node->RequiredElapsedTime()),
        });
    }
    return nodes;
}

// The cycle must not be null, since its id is read here; GetNodes alone accepts null and gives an
// empty list.
OfferCycleState CyclicPersonalOfferProvider::GetCycleState(const Ref<IOfferCycle>& cycle) const {
    const auto required = Cast<IRequired>(cycle);
    return {
        .Data = cycle,
        .CompletionCount = m_State->GetCycleCompletionCount(cycle->ID()),
        // A cycle without a stop requirement never stops by one, though an empty requirement counts as met.
        .IsRequirementMet = required && !required->RequirementCollectionID().empty() &&
                            m_RequirementChecker->MeetsRequirements(required),
        .Nodes = GetNodes(cycle),
    };
}
