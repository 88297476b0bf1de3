/*
 * Implements the sub-pages that inspect or change the parts of live events: challenges, exchanges,
 * item generators, piggy banks and store offers. Each one's IsAvailable checks the game state and
 * whether AccountEvents has a matching controller, and DrawGUI then fetches controllers again or
 * uses what IsAvailable stored. The challenge and exchange pages draw one block per running event
 * and stop the pass when a button has changed what should be shown. State kept between passes
 * lives in the page objects, such as the challenge controller being edited or the typed refresh
 * rates.
 */
#include "debug/cheatmenu/pages/events/cheat_menu_events_component_pages.h"

#include "account/account_inventory.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/components/event_component_item_generator.h"
#include "liveops/events/components/event_component_piggy_bank.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/events/event_state.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_menu.h"
#include "ui/menus/menu_manager.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageChallenges) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageExchanges) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageItemGenerator) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPagePiggyBank) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageStoreOffers) {}

using engine::Gui;

namespace {

constexpr float PhaseSpace = 2;
constexpr float GeneratorSpace = 10;
constexpr const char* CheatContext = "CHEAT";

// Looked up afresh on each call and not cached. Callers check for null, as the account's events
// may be absent.
Ref<AccountEvents> Events() {
    return Director::Get<AccountEvents>();
}

bool InState(GameState state) {
    return GameStateManager::GetGameState() == state;
}

// Without AccountEvents the answer is false, so a page that depends on it is not offered.
template <class T>
bool AnyController(EventPhase phase = EventPhase::None) {
    const Ref<AccountEvents> events = Events();
    return events && events->ControllersExist<T>(phase);
}

/// The controllers of the events that have begun and not ended.
template <class T>
std::vector<Ref<T>> RunningControllers() {
    // The result is a separate list, so a caller can act on a controller while looping over it.
    std::vector<Ref<T>> running;
    const Ref<AccountEvents> events = Events();
    if (!events) return running;
    for (const Ref<T>& controller : events->GetControllers<T>()) {
        const Ref<EventState> event = controller->Event();
        // A controller without an event counts as phase None and is dropped along with the ended
        // ones.
        const EventPhase phase = event ? event->Timing().CurrentPhase() : EventPhase::None;
        if (phase != EventPhase::None && phase != EventPhase::Ended) running.push_back(controller);
    }
    return running;
}

void DrawEventHeader(const IEventController& controller) {
    const Ref<EventState> event = controller.Event();
    Gui::Label(controller.EventID(), &Gui::Skin().Box);
    // The event may be null here too, in which case the phase shows as None and no timing is read.
    Gui::Label(Format("Phase: {0}", event ? event->Timing().CurrentPhase() : EventPhase::None));
}

} // namespace

// ---- Challenges --------------------------------------------------------------------------------------------------

bool CheatMenuEvents::CheatMenuEventsPageChallenges::IsAvailable() const {
    // Battle is allowed as well as the hub, though DrawController offers the button that sends
    // progress in the hub alone.
    return (InState(GameState::Battle) || InState(GameState::MainMenu)) &&
           AnyController<EventComponentChallengesController>();
}

void CheatMenuEvents::CheatMenuEventsPageChallenges::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Gui::Label("Challenges Progresses");
    for (const Ref<EventComponentChallengesController>& controller :
         RunningControllers<EventComponentChallengesController>()) {
        // Edit or Close has just changed which block is expanded, so the remaining blocks wait for
        // the next pass.
        if (!DrawController(controller)) return;
    }
}

// Draws one event's block. Only the block of m_ActiveController is expanded, and pressing Edit on
// another replaces it, so at most one is open. A change of the active controller returns false at
// once, because the controls drawn so far belong to the old state.
bool CheatMenuEvents::CheatMenuEventsPageChallenges::DrawController(
    const Ref<EventComponentChallengesController>& controller) {
    DrawEventHeader(*controller);
    Gui::Space(PhaseSpace);
    const int32_t offset = controller->_CheatTimeSinceActiveOffset();
    // The setter runs only when the box returns a different value, so an untouched box writes
    // nothing. This comes before the Edit check, which lets the offset of a collapsed block be
    // changed too.
    if (const int32_t entered = DrawTimeBox("Time Offset: ", offset); entered != offset)
        controller->_CheatSetTimeSinceActiveOffset(entered);
    if (controller != m_ActiveController) {
        if (!Gui::Button("Edit")) return true;
        m_ActiveController = controller;
        return false;
    }
    if (Gui::Button("Close")) {
        m_ActiveController = nullptr;
        return false;
    }
    // The button is last in the condition, so it is drawn only when there is unsent progress and
    // the game is in the hub.
    if (controller->HasDirtyChallengeProgress() && InState(GameState::MainMenu) &&
        Gui::Button("Update Server Progress"))
        controller->SendProgress();
    for (const Ref<EventChallengeData>& challenge : controller->GetNonClaimedChallenges()) {
        Ref<EventChallengeInfo> info;
        // A challenge without an info entry has no progress or target to show and is skipped.
        if (!controller->TryGetChallengeInfo(challenge->ID(), info)) continue;
        // The callbacks receive just a challenge ID and resolve it through m_ActiveController.
        // That is this controller, since a block that isn't the active one has returned above.
        DrawChallenge(challenge->ID(), info->Progress(), info->Target(), info->IsClaimable(),
                      challenge->PlayerProperty(), challenge->Condition01(), challenge->Condition02(),
                      Delegate<void(const std::string&, int32_t)>(
                          Bind(this, &CheatMenuEventsPageChallenges::SetChallengeProgress)),
                      Delegate<void(const std::string&)>(Bind(this, &CheatMenuEventsPageChallenges::ClaimChallenge)));
    }
    return true;
}

// The info is looked up again from the ID when the callback fires. With no active controller or an
// unknown ID, nothing is set.
void CheatMenuEvents::CheatMenuEventsPageChallenges::SetChallengeProgress(const std::string& id, int32_t value) {
    Ref<EventChallengeInfo> info;
    if (m_ActiveController && m_ActiveController->TryGetChallengeInfo(id, info))
        m_ActiveController->TrySetChallengeProgress(info, value, true);
}

void CheatMenuEvents::CheatMenuEventsPageChallenges::ClaimChallenge(const std::string& id) {
    if (m_ActiveController) m_ActiveController->ChallengeClaimRequest(m_ActiveController->GetChallenge(id));
}

// ---- Exchanges ---------------------------------------------------------------------------------------------------

bool CheatMenuEvents::CheatMenuEventsPageExchanges::IsAvailable() const {
    return InState(GameState::MainMenu) && AnyController<EventComponentExchangesController>();
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Gui::Label("Refresh Rates");
    for (const Ref<EventComponentExchangesController>& controller :
         RunningControllers<EventComponentExchangesController>()) {
        if (!DrawController(controller)) return;
    }
}

bool CheatMenuEvents::CheatMenuEventsPageExchanges::DrawController(
    const Ref<EventComponentExchangesController>& controller) {
    const std::string id = controller->ComponentData()->ID();
    // The first sight of a component seeds both maps with its configured frequency. The active map
    // holds the last applied value and the inputed map what the field shows. From a frequency of
    // 3600, typing 60 changes only the inputed value and brings up the button; pressing it makes
    // both 60, and the button is gone on the next pass.
    if (!m_ActiveFrequencyValues.contains(id)) {
        const int32_t frequency = controller->Data()->ListRefreshFrequency();
        m_ActiveFrequencyValues[id] = frequency;
        m_InputedFrequencyValues[id] = frequency;
    }
    DrawEventHeader(*controller);
    // The field keeps no value of its own, so the stored number is passed in and the result
    // written back on each pass.
    const int32_t typed = m_InputedFrequencyValues[id] = IntField(m_InputedFrequencyValues[id]);
    if (typed != m_ActiveFrequencyValues[id] && Gui::Button("Apply and Reset")) {
        m_ActiveFrequencyValues[id] = typed;
        controller->TimerCheatRequest(typed);
        // Ends the whole list for this pass, so the sets below are not drawn right after their
        // reset was requested.
        return false;
    }
    Gui::Space(SPACE);
    Gui::Label("Refreshed Sets");
    DrawPreviousRefreshedSet(*controller);
    DrawCurrentRefreshedSet(*controller);
    DrawNextRefreshedSet(*controller);
    DrawEventRefreshedPossibilities(*controller);
    return true;
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawPreviousRefreshedSet(
    const EventComponentExchangesController& controller) {
    Gui::Label("Previous");
    // The set may be null, which DrawContentBoxes handles for the previous, current and next set
    // alike.
    DrawContentBoxes(controller.GetPreviousRefreshedSetData());
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawCurrentRefreshedSet(
    const EventComponentExchangesController& controller) {
    Gui::Label("Current");
    DrawContentBoxes(controller.GetRefreshedSetData(0));
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawNextRefreshedSet(
    const EventComponentExchangesController& controller) {
    Gui::Label("Next");
    DrawContentBoxes(controller.GetNextRefreshedSetData());
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawEventRefreshedPossibilities(
    const EventComponentExchangesController& controller) {
    Gui::Label("Refreshed Sets Possibilities");
    // The IDs are joined into one string so that they share a single box. With no possible sets
    // the box is drawn empty.
    std::string ids;
    for (const Ref<EventExchangeRefreshedSetData>& set : controller.GetAllPossibleRefreshedSets())
        ids += Concat(set->ID(), "\n");
    Gui::Label(ids, &Gui::Skin().Box);
}

void CheatMenuEvents::CheatMenuEventsPageExchanges::DrawContentBoxes(const Ref<EventExchangeRefreshedSetData>& set) {
    // A missing set still gets a box, so its heading doesn't seem to belong to the set below.
    if (!set) return Gui::Label("Null Refreshed Set", &Gui::Skin().Box);
    const Ref<EventExchangeSetCollection> daily = set->GetDailyReferenceExchangesCollection();
    const Ref<EventExchangeSetCollection> special = set->GetSpecialReferenceExchangesCollection();
    Gui::Label(set->ID(), &Gui::Skin().Box);
    // Either collection may be missing from a set. Its line then ends after the prefix and the
    // other one still shows.
    Gui::Label(Concat("Daily: ", daily ? daily->CollectionID() : std::string()), &Gui::Skin().Box);
    Gui::Label(Concat("Special: ", special ? special->CollectionID() : std::string()), &Gui::Skin().Box);
}

// ---- Generator ---------------------------------------------------------------------------------------------------

bool CheatMenuEvents::CheatMenuEventsPageItemGenerator::IsAvailable() const {
    // Asks for the same phase as DrawGUI, so the page is not offered for generators that it would
    // leave out.
    return InState(GameState::MainMenu) && AnyController<EventComponentItemGeneratorController>(EventPhase::Main);
}

void CheatMenuEvents::CheatMenuEventsPageItemGenerator::DrawGUI() {
    CheatMenuPage::DrawGUI();
    // Created at the first draw and reused afterwards, rather than built anew on each pass.
    if (!m_Query) m_Query = New<AccountInventoryQuery>();
    const Ref<AccountEvents> events = Events();
    if (!events) return;
    for (const Ref<EventComponentItemGeneratorController>& generator :
         events->GetControllers<EventComponentItemGeneratorController>(EventPhase::Main)) {
        const Ref<EventComponentItemGeneratorData> data = generator->Data();
        // Shows the quantity held against the generator's maximum: 3 held of 10 reads as the
        // data's ID followed by "3 / 10".
        Gui::Label(Format("{0} {1} / {2}", data->ID(), m_Query->GetCurrentQuantity(data->ItemID()), data->Max()),
                   &Gui::Skin().Box);
        Gui::Label(Concat("Next generate: ",
                          Core::UIUtil::SecondsToString(static_cast<float>(generator->SecondsToNextCollect()))));
        Gui::Space(GeneratorSpace);
    }
}

// ---- Piggy Bank --------------------------------------------------------------------------------------------------

bool CheatMenuEvents::CheatMenuEventsPagePiggyBank::IsAvailable() const {
    // Besides answering, this stores the controller and its data in mutable members. DrawGUI reads
    // m_Data without looking it up again, so it depends on an earlier call that got through to the
    // end.
    if (!(InState(GameState::Battle) || InState(GameState::MainMenu))) return false;
    const Ref<AccountEvents> events = Events();
    if (!events || !events->ControllersExist<EventComponentPiggyBankController>()) return false;
    // Fails when no piggy bank is in its main phase, even if a controller exists for another
    // phase.
    if (!events->TryGetController(EventPhase::Main, m_ActiveController)) return false;
    m_Data = m_ActiveController->Data();
    return true;
}

// The result is a fraction: 50 held of 200 gives 0.25. A maximum of zero or less gives 0 and
// avoids the division. There is no upper cap, so 250 of 200 gives 1.25.
float CheatMenuEvents::CheatMenuEventsPagePiggyBank::Percentage(int32_t held, int32_t maxIn) {
    return maxIn > 0 ? static_cast<float>(held) / static_cast<float>(maxIn) : 0.0f;
}

void CheatMenuEvents::CheatMenuEventsPagePiggyBank::DrawGUI() {
    CheatMenuPage::DrawGUI();
    // Nothing on the device keeps the days since the last purchases nor the last run's gain, so only the fill is
    // shown.
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    // Without bank data or its exchange there is no input item to count, so only the common page
    // controls are drawn.
    if (!exchange) return;
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // A missing inventory counts as nothing held, which shows the bank as empty.
    const int32_t held = inventory ? inventory->GetKeyQuantity(exchange->InItemID()) : 0;
    Gui::Label(Format("Piggy Bank Percentage: {0}", Percentage(held, exchange->MaxInAmount())));
}

// ---- Store Offers ------------------------------------------------------------------------------------------------

bool CheatMenuEvents::CheatMenuEventsPageStoreOffers::IsAvailable() const {
    return InState(GameState::MainMenu) && AnyController<EventComponentStoreOfferController>();
}

void CheatMenuEvents::CheatMenuEventsPageStoreOffers::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const Ref<AccountEvents> events = Events();
    if (!events) return;
    for (const Ref<EventComponentStoreOfferController>& offer :
         events->GetControllers<EventComponentStoreOfferController>()) {
        // A button that isn't pressed moves on to the next offer, so the code below runs only for
        // the pressed one.
        if (!Gui::Button(Concat("Open Menu: ", offer->ComponentData()->ID()))) continue;
        MenuManager::Instance()->OpenMenu<CarouselMenu>(
            New<CarouselMenuData>(New<CarouselInfoContext>(CarouselInfoSource::OnButtonClick, CheatContext), offer));
        // The cheat menu closes once the carousel has been requested, and the return leaves the
        // other offers undrawn, so one pass opens at most one carousel.
        Close();
        return;
    }
}
