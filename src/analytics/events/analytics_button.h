#pragma once

#include <optional>
#include <string>

#include "core/messaging/messaging.h"
#include "engine/scene/behaviour.h"

class EventState;
class IEventUIController;
struct AnalyticsButtonPressMessage;

/// Reports the presses of the button on its scene object.
class AnalyticsButtonBehaviourBase : public engine::Behaviour {
public:
    void OnButtonClicked();

private:
    /// Nothing for a button that is not reported.
    virtual std::optional<AnalyticsButtonPressMessage> GetContext() const = 0;

    void Awake() override;
};

/// Reports a button as one of the known ones.
class AnalyticsButtonBehaviour : public AnalyticsButtonBehaviourBase {
    QUOR_TYPE(AnalyticsButtonBehaviour);

public:
    enum class ButtonType {
        Undefined = -1,
        Community,
        Shop,
        Talents,
        Equipment,
        Craft,
        Outfits,
        WeaponInventory,
        UltimateInventory,
        Ammo1Inventory,
        Ammo2Inventory,
        SupplyKitInventory,
        BraceletInventory,
        AmuletInventory,
        Event,
        Customer_Support,
        Paused,
        News_Tab,
        Offers_Tab,
        Carousel,
        Consumables,
        Deliberately_Removed,
        prime_gaming_calendar,
        Settings,
        Account_Deleted,
        Calendar,
        Dash,
        Workshop,
        Mail,
        NewbieQuests,
        TasksAndAchievements,
        PiggyBank,
        InGameCredits,
        RankUp,
        OutfitConvert,
        OfferWall,
    };

    void SetButtonType(ButtonType type) { m_ButtonType = type; }

private:
    std::optional<AnalyticsButtonPressMessage> GetContext() const override;

    ButtonType m_ButtonType = ButtonType::Undefined;
};

/// Reports a button under any ID.
class AnalyticsCustomButtonBehaviour : public AnalyticsButtonBehaviourBase {
    QUOR_TYPE(AnalyticsCustomButtonBehaviour);

public:
    const std::string& Id() const { return m_Id; }
    void SetId(std::string id) { m_Id = std::move(id); }

private:
    std::optional<AnalyticsButtonPressMessage> GetContext() const override;

    std::string m_Id;
};

/// Names a button that was pressed. A live event's button goes by the event's ID.
struct AnalyticsButtonPressMessage : IMessageData {
    /// The type's name in lower case.
    explicit AnalyticsButtonPressMessage(AnalyticsButtonBehaviour::ButtonType type);
    explicit AnalyticsButtonPressMessage(std::string id) : ButtonID(std::move(id)) {}
    explicit AnalyticsButtonPressMessage(const EventState& event);
    explicit AnalyticsButtonPressMessage(const IEventUIController& controller);

    std::string ButtonID;
};
