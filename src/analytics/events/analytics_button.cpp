/*
 * Sends a ButtonPressed message when the button on the same scene object is pressed. Awake
 * connects the press to OnButtonClicked, which asks the subclass for the button's ID through
 * GetContext and routes it, or stays silent when there is none.
 */
#include "analytics/events/analytics_button.h"

#include "analytics/model/analytics_message.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/event_state.h"
#include "ui/buttons/uber_button.h"

QUOR_ENUM(AnalyticsButtonBehaviour::ButtonType, Undefined, Community, Shop, Talents, Equipment, Craft, Outfits,
          WeaponInventory, UltimateInventory, Ammo1Inventory, Ammo2Inventory, SupplyKitInventory, BraceletInventory,
          AmuletInventory, Event, Customer_Support, Paused, News_Tab, Offers_Tab, Carousel, Consumables,
          Deliberately_Removed, prime_gaming_calendar, Settings, Account_Deleted, Calendar, Dash, Workshop, Mail,
          NewbieQuests, TasksAndAchievements, PiggyBank, InGameCredits, RankUp, OutfitConvert, OfferWall);

QUOR_REGISTER(AnalyticsButtonBehaviour) {
    QUOR_FIELDS(m_ButtonType);
}

QUOR_REGISTER(AnalyticsCustomButtonBehaviour) {
    QUOR_FIELDS(m_Id);
}

AnalyticsButtonPressMessage::AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType type)
    : ButtonID(engine::ToLower(engine::ToString(type))) {}

void AnalyticsButtonBehaviourBase::Awake() {
    const auto onClicked = Bind(this, &AnalyticsButtonBehaviourBase::OnButtonClicked);
    // A plain Button wins if both kinds are present, so only one of them is connected; with
    // neither, no press is reported.
    if (const auto button = GetComponent<engine::Button>()) {
        button->Clicked += onClicked;
    } else if (const auto uberButton = GetComponent<UberButton>()) {
        uberButton->RegisterOnActivePressed(onClicked, UberButton::PressCallbackType::OnAnimStart);
    }
}

void AnalyticsButtonBehaviourBase::OnButtonClicked() {
    if (const auto message = GetContext()) AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed, *message);
}

std::optional<AnalyticsButtonPressMessage> AnalyticsButtonBehaviour::GetContext() const {
    // Undefined is the default, so a button whose type was never set is not reported.
    if (m_ButtonType == ButtonType::Undefined) return std::nullopt;
    return AnalyticsButtonPressMessage(m_ButtonType);
}

std::optional<AnalyticsButtonPressMessage> AnalyticsCustomButtonBehaviour::GetContext() const {
    if (m_Id.empty()) return std::nullopt;
    return AnalyticsButtonPressMessage(m_Id);
}

// The event's ID is passed on as it stands, not put in lower case like a type name.
AnalyticsButtonPressMessage::AnalyticsButtonPressMessage(const EventState& event) : ButtonID(event.EventID()) {}

AnalyticsButtonPressMessage::AnalyticsButtonPressMessage(const IEventUIController& controller)
    : ButtonID(controller.EventID()) {}
