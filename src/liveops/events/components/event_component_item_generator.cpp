/*
 * Hands out an event's item over time on the device and answers readouts about it. Each server
 * state passes through TakeState, which builds a generator timed to the next collection while the
 * event is in Main, and passes on the items granted at the start. OnUpdate then drives that
 * generator, which gets its request from CreateRequest and reports back through its Generated
 * event; OnGenerated turns the batch into an inventory transaction. EventItemGenerationQuery keeps
 * no timing of its own and reads the controllers afresh at each question.
 */
#include "liveops/events/components/event_component_item_generator.h"

#include <algorithm>
#include <limits>

#include "account/account_inventory.h"
#include "app/states/game_state_manager.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "data/tables/db_manager.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"

QUOR_REGISTER(EventComponentItemGeneratorData) {
    QUOR_FIELDS(m_PeriodSecs, m_ItemID, m_InitialQuantity, m_Quantity, m_Max);
}
QUOR_REGISTER(EventComponentItemGeneratorDB) {}
QUOR_REGISTER(EventComponentItemGeneratorState) {
    QUOR_FIELDS(next_collect_ts, added);
}

Ref<KeyData> EventComponentItemGeneratorData::Item() const {
    Ref<KeyData> item;
    KeyCatalog::TryGetFromCatalog(m_ItemID, item);
    return item;
}

Ref<EventControllerBase> EventComponentItemGeneratorData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentItemGeneratorController::TryCreate(this, eventState, serverComponent);
}

void EventComponentItemGeneratorDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// The controller.

void EventComponentItemGeneratorController::OnInitialize(const Ref<EventComponentItemGeneratorState>& state) {
    TakeState(*state);
}

void EventComponentItemGeneratorController::OnUpdateFromServer(const Ref<EventComponentItemGeneratorState>& state) {
    TakeState(*state);
}

// Runs for the first state and for every later one. Outside Main no generator is built, but one
// that already exists is left running; the initial items do not depend on the phase.
void EventComponentItemGeneratorController::TakeState(const EventComponentItemGeneratorState& state) {
    if (Timing().CurrentPhase() == EventPhase::Main) BindGenerator(state);
    GrantInitialItems(state);
}

// Replaces the generator instead of adjusting it, so the newest server state decides the wait. The
// handler is taken off the old generator first, so that a batch from it cannot be counted beside
// those of its successor.
void EventComponentItemGeneratorController::BindGenerator(const EventComponentItemGeneratorState& state) {
    if (m_Core) m_Core->Generated -= Bind(this, &EventComponentItemGeneratorController::OnGenerated);
    // A collection time already past gives no wait rather than a negative one: with
    // next_collect_ts 1000, the wait is 60 at time 940 and 0 at time 1010.
    const int64_t wait = std::max<int64_t>(state.next_collect_ts - Chrono::UtcNowTimestamp(), 0);
    m_Core = New<Generator>(New<AccountInventoryQuery>(), wait, Data(),
                            Bind(this, &EventComponentItemGeneratorController::CreateRequest));
    m_Core->Generated += Bind(this, &EventComponentItemGeneratorController::OnGenerated);
}

void EventComponentItemGeneratorController::GrantInitialItems(const EventComponentItemGeneratorState& state) {
    const Ref<EventComponentData> row = ComponentData();
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    // These checks come before TakeInitialGrant, so a state that has nothing to add, or a missing
    // row, never asks for the one-time grant.
    if (state.added.empty() || !row || !events) return;
    // The server grants these once, at the start; what the player spent since must not come back.
    if (!events->TakeInitialGrant(EventID(), row->ID())) return;
    Log("Generate initial items");
    EventMessage::Route(
        EventMessage::Type::ItemGenerated,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::GeneratorEvent(), state.added));
}

Ref<QuorRPC::Command::GenerateEventItemsRequest> EventComponentItemGeneratorController::CreateRequest() {
    const Ref<EventComponentData> row = ComponentData();
    return New<QuorRPC::Command::GenerateEventItemsRequest>(EventID(), row ? row->ID() : std::string());
}

void EventComponentItemGeneratorController::OnUpdate() {
    // During a battle the generator is not updated, so a collection that falls due there waits
    // until the battle state is left.
    if (!m_Core || !DBManager::IsDataAvailable() || GameStateManager::IsGameState(GameState::Battle)) return;
    m_Core->Update();
}

void EventComponentItemGeneratorController::OnGenerated(const ItemGenerationEventArg& batch) {
    // Only a quantity of zero is dropped; the Signed delta carries the batch's quantity with its
    // sign.
    const Ref<EventComponentItemGeneratorData> row = Data();
    // A collection that found nothing new (after Main, say) changes nothing.
    if (!row || batch.Quantity == 0) return;
    EventMessage::Route(EventMessage::Type::ItemGenerated,
                        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed,
                                                  ItemSourceData::GeneratorEvent(), row->ItemID(), batch.Quantity));
}

// A query may still hold this controller after its destruction. With the generator gone, Core() is
// null and SecondsToNextCollect() answers 0.
void EventComponentItemGeneratorController::OnDestroy() {
    if (m_Core) m_Core->Generated -= Bind(this, &EventComponentItemGeneratorController::OnGenerated);
    m_Core = nullptr;
}

// The query over the events' generators.

EventItemGenerationQuery::EventItemGenerationQuery(std::vector<Ref<EventComponentItemGeneratorController>> controllers)
    : m_Controllers(std::move(controllers)) {
    // Tests the member, since the parameter has already been moved from. The entries are
    // dereferenced without a check later, so none may be null.
    if (m_Controllers.empty()) throw engine::OutOfRangeException("controllers");
}

bool EventItemGenerationQuery::IsActiveController(const EventComponentItemGeneratorController& controller) {
    return controller.IsValid() && controller.Timing().CurrentPhase() == EventPhase::Main;
}

// The readouts ask these every second in the idle hub: they walk the controllers without gathering them.

bool EventItemGenerationQuery::IsActive() const {
    return std::ranges::any_of(m_Controllers, [](const auto& controller) { return IsActiveController(*controller); });
}

int32_t EventItemGenerationQuery::Max() const {
    int32_t max = -1;
    for (const Ref<EventComponentItemGeneratorController>& controller : m_Controllers) {
        if (!IsActiveController(*controller)) continue;
        // An active controller without its row counts as 0, which pulls the whole answer down to
        // 0.
        const int32_t own = controller->Data() ? controller->Data()->Max() : 0;
        // The -1 marks that no active controller has been seen yet, so the first one sets the
        // value. Maximums of 50 and 30 give 30.
        max = max < 0 ? own : std::min(max, own);
    }
    return max;
}

bool EventItemGenerationQuery::TryGetRemainingTime(int64_t& seconds) const {
    // The start value lets the first active generator win the comparison: 120 and 45 seconds give
    // 45. When the result is false, seconds still holds this huge number and must not be shown.
    seconds = std::numeric_limits<int64_t>::max();
    bool found = false;
    for (const Ref<EventComponentItemGeneratorController>& controller : m_Controllers) {
        if (!IsActiveController(*controller) || !controller->Core()) continue;
        seconds = std::min(seconds, controller->SecondsToNextCollect());
        found = true;
    }
    return found;
}
