/*
 * Sets whether the store button for event energy can be used for a purchase, from the events now
 * running. Enabling the button starts the check, which looks through the account's events in Main
 * for a generator of the energy and passes the result to the base button. The button is updated
 * only while the top overlay is open and has an energy readout.
 */
#include "liveops/events/ui/event_nav_button_store.h"

#include "app/states/game_state_manager.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "hub/top_overlay_menu.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_item_generator.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(EventNavButtonStore) {}

bool EventNavButtonStore::AnEventGeneratesEnergy() {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    const Ref<EventCurrencyData> energy = EventCurrencyData::EventEnergy();
    if (!events || !energy) return false;
    for (const Ref<EventState>& event : events->GetEvents(EventPhase::Main)) {
        for (const auto& generator : event->GetControllers<EventComponentItemGeneratorController>()) {
            // Generators are matched by item ID, and one match in one event is enough.
            if (generator->Data() && generator->Data()->ItemID() == energy->ID()) return true;
        }
    }
    return false;
}

void EventNavButtonStore::EnableEventTickets() {
    const Ref<FeatureTokenData> feature = FeatureTokenData::Events();
    // Outside the game, or before the events feature is unlocked, the button keeps the state it
    // had; it is not switched off.
    if (!GameStateManager::IsInGame() || !feature || !FeatureManager::Instance()->IsUnlocked(feature)) return;
    const bool enabled = AnEventGeneratesEnergy();
    Ref<TopOverlayMenu> top;
    if (!MenuManager::Exists() || !MenuManager::Instance()->IsMenuOpen<TopOverlayMenu>() ||
        !MenuManager::Instance()->TryGetMenu(top))
        return;
    for (const Ref<ReadoutBase>& readout : top->ReadoutWidgets()) {
        // The first energy readout ends the search, so the state is updated at most once per call.
        // Without such a readout the result is dropped.
        if (readout && readout->GetReadout() == Readout::EventEnergy) return UpdatePurchaseableState(enabled);
    }
}
