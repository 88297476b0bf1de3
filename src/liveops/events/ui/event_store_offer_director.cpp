/*
 * Finds the store offers of running events that can be bought, supplies them to the store
 * carousel, and picks one after a set number of event battles. Three message subscriptions drive
 * it: a completed battle advances the count and may choose an offer, a purchase updates the
 * rotation, and arrival in the main menu drops the chosen offer. The rotation remembers, for each
 * event, which offers have had their turn. Whether an offer can be bought is asked of the
 * account's store each time and is not cached.
 */
#include "liveops/events/ui/event_store_offer_director.h"

#include <algorithm>

#include "account/prefs/account_prefs.h"
#include "core/services/director_marks.h"
#include "data/requirements/requirement_db.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "store/carousel/carousel_director.h"
#include "store/purchases/account_store.h"

QUOR_REGISTER(EventStoreOfferDirector) {
    // Both marks cover the main menu and battle. The battle count and the rotation live in
    // members, so they last only as long as this instance does.
    type.Mark(GameStateDirectorCreate{GameState::MainMenu | GameState::BattleOrSandbox})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::BattleOrSandbox});
}

namespace {

// With no account store, or no item behind the offer, the answer is no, so such offers drop out of
// every list built here.
bool IsPurchasable(const EventComponentStoreOfferController& controller) {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    const Ref<StoreItemData> item = controller.StoreItemData();
    return store && item && store->IsItemPurchasable(*item);
}

} // namespace

EventStoreOfferPopupDisplayedContext::EventStoreOfferPopupDisplayedContext(
    Ref<EventComponentStoreOfferController> controller, std::string contextUUID, std::string trigger)
    : UUID(engine::Guid::NewGuid().ToString()),
      Controller(std::move(controller)),
      ContextUUID(std::move(contextUUID)),
      Trigger(std::move(trigger)) {
    // Constructing a context counts as one showing: a stored count of 2 becomes 3, and
    // OfferShownCount reads 3. The key is built from the member because the parameter has been
    // moved from.
    const std::string key = SeenCountKey(*Controller);
    AccountPrefs::SetInt(key, AccountPrefs::GetInt(key) + 1);
    OfferShownCount = AccountPrefs::GetInt(key);
}

// Counts are kept per event and per component row, as in "spring/offer1_SEEN_COUNT" for event
// "spring" and row "offer1". A change to this format would make existing counts start again from
// zero.
std::string EventStoreOfferPopupDisplayedContext::SeenCountKey(const EventComponentStoreOfferController& controller) {
    const Ref<EventComponentData> row = controller.ComponentData();
    return Concat(controller.EventID(), "/", row ? row->ID() : std::string(), "_SEEN_COUNT");
}

void EventStoreOfferDirector::OnCreate() {
    m_Subscriptions.Add<StoreMessage>(StoreMessage::Type::ItemPurchase,
                                      Bind(this, &EventStoreOfferDirector::OnStoreItemPurchased));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete,
                                       Bind(this, &EventStoreOfferDirector::OnBattleComplete));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &EventStoreOfferDirector::OnGameStateTransitionFinished));
}

void EventStoreOfferDirector::OnPostCreate() {
    if (const auto carousel = Director::Get<CarouselDirector>())
        carousel->AddProvider(Ref<ICarouselInfoProvider>(this));
}

// Undoes what OnCreate and OnPostCreate registered, since the callbacks are bound to this
// instance.
void EventStoreOfferDirector::OnDestroy() {
    m_Subscriptions.Clear();
    if (const auto carousel = Director::Get<CarouselDirector>())
        carousel->RemoveProvider(Ref<ICarouselInfoProvider>(this));
}

std::vector<Ref<ICarouselInfo>> EventStoreOfferDirector::GetInfo(const Ref<CarouselInfoContext>&) {
    std::vector<Ref<ICarouselInfo>> infos;
    const Ref<FeatureTokenData> events = FeatureTokenData::Events();
    const auto requirements = RequirementDB::Instance();
    // The carousel gets nothing until the events feature is unlocked and the "StoreRefreshed"
    // requirement is met; a missing token or requirement table also gives an empty list.
    if (!events || !FeatureManager::Instance()->IsUnlocked(events) || !requirements ||
        !requirements->MeetsRequirements("StoreRefreshed"))
        return infos;
    for (const Ref<EventComponentStoreOfferController>& controller : GetControllersWithPurchasableItem())
        infos.push_back(controller);
    return infos;
}

std::vector<Ref<EventComponentStoreOfferController>> EventStoreOfferDirector::GetControllersWithPurchasableItem() {
    std::vector<Ref<EventComponentStoreOfferController>> offers;
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return offers;
    // Only events in their main phase count, and offers of the event that ends soonest come first.
    // Within one event they keep the order in which the event returns them.
    for (const Ref<EventState>& event : events->GetSortedEventsEndingFirst(EventPhase::Main)) {
        for (const Ref<EventComponentStoreOfferController>& controller :
             event->GetControllers<EventComponentStoreOfferController>()) {
            if (IsPurchasable(*controller)) offers.push_back(controller);
        }
    }
    return offers;
}

std::vector<Ref<EventComponentStoreOfferController>>
EventStoreOfferDirector::GetSortedControllersWithPurchasableItemForEvent(std::string_view eventID) {
    std::vector<Ref<EventComponentStoreOfferController>> offers;
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    Ref<EventState> event;
    if (!events || !events->TryGetEvent(eventID, event)) return offers;
    offers = event->GetControllers<EventComponentStoreOfferController>();
    // The sort is stable, so offers of equal priority keep the event's order, and the removal
    // below does not disturb it. The rotation relies on this order to decide whose turn is next.
    std::stable_sort(offers.begin(), offers.end(), &EventStoreOfferDirector::CompareControllerByPriority);
    std::erase_if(offers, [](const auto& controller) { return !IsPurchasable(*controller); });
    return offers;
}

bool EventStoreOfferDirector::CompareControllerByPriority(const Ref<EventComponentStoreOfferController>& x,
                                                          const Ref<EventComponentStoreOfferController>& y) {
    const auto tieBreaker = [](const Ref<EventComponentStoreOfferController>& controller) {
        const Ref<EventComponentStoreOfferData> row = controller->Data();
        return row ? row->SecondsRemainingTieBreaker() : 0;
    };
    // The larger tie breaker goes first, and an offer without a row counts as 0. The comparison
    // must stay strict, because the sort requires that equal offers compare false both ways.
    return tieBreaker(x) > tieBreaker(y);
}

// Gives the first offer in priority order that has not had its turn. With offers A, B and C, three
// calls return A, B and C, and the fourth clears the list and returns A again. With no purchasable
// offer it sets `controller` to null and returns false.
bool EventStoreOfferDirector::TryGetPostBattleOfferForEvent(const std::string& eventID,
                                                            Ref<EventComponentStoreOfferController>& controller) {
    std::vector<Ref<EventComponentStoreOfferController>>& shown = m_ShownOffers[eventID];
    const std::vector<Ref<EventComponentStoreOfferController>> offers =
        GetSortedControllersWithPurchasableItemForEvent(eventID);
    // Every offer has had its turn: the rotation starts over.
    if (shown.size() >= offers.size()) shown.clear();
    for (const Ref<EventComponentStoreOfferController>& offer : offers) {
        if (engine::ContainsItem(shown, offer)) continue;
        shown.push_back(offer);
        controller = offer;
        return true;
    }
    controller = nullptr;
    return false;
}

void EventStoreOfferDirector::OnBattleComplete(const AccountBattleState& battle) {
    const Ref<BattleContext>& context = battle.m_Context;
    if (!context || context->GetBattleType() != BattleContext::BattleType::Event) return;
    const int32_t interval = GlobalTunableDB::EventStoreOfferPostBattleInterval();
    // An interval of zero or less turns the choice off, and battles are not counted meanwhile.
    if (interval <= 0) return;
    if (++m_CompletedBattles < interval) return;
    // With an interval of 3 the first two event battles only count; the third resets the counter
    // and gives the trigger "3_plays". The counter is shared by all events, and it is reset even
    // when the battle's event has no offer to give.
    const int32_t count = std::exchange(m_CompletedBattles, 0);
    Ref<EventComponentStoreOfferController> controller;
    if (!TryGetPostBattleOfferForEvent(context->GetEventID(), controller)) return;
    m_OfferContext = New<EventStoreOfferPopupDisplayedContext>(
        controller, context->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent),
        Format("{0}_plays", count));
}

void EventStoreOfferDirector::OnStoreItemPurchased(const StoreMessage::ItemPurchase& purchase) {
    const Ref<EventStoreOfferPurchaseContext> context = Cast<EventStoreOfferPurchaseContext>(purchase.Context);
    // Only purchases made through an event offer matter here, and an offer that can still be
    // bought keeps its place in the rotation.
    if (!context || !context->Controller || IsPurchasable(*context->Controller)) return;
    // The rotation compares list sizes, so a sold-out offer must leave the shown list. Say A and B
    // of A, B and C were shown and A sells out: if A stayed, two shown against two left would
    // restart at B, whereas without it C is next.
    if (auto* shown = FindValue(m_ShownOffers, context->Controller->EventID())) std::erase(*shown, context->Controller);
}

void EventStoreOfferDirector::OnGameStateTransitionFinished(const GameStateMessage::StateChange& change) {
    // The offer chosen after an event run is held until the run's return reaches the hub; no popup presents it, so
    // it is dropped there, and the rotation goes on with the next choice.
    if (change.State == GameState::MainMenu) m_OfferContext = nullptr;
}
