#pragma once

#include <string>

#include "debug/cheatmenu/pages/events/cheat_menu_events.h"
#include "engine/base/containers.h"

class EventComponentChallengesController;
class EventComponentPiggyBankController;
class EventComponentPiggyBankData;
class EventComponentExchangesController;
class EventExchangeRefreshedSetData;
class IInventoryQuery;

/// Edits the progress of the events' challenges, and moves their schedules' clock on.
class CheatMenuEvents::CheatMenuEventsPageChallenges : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageChallenges);

public:
    std::string Name() const override { return "Challenges"; }
    int Priority() const override { return ChallengesPriority; }
    bool IsAvailable() const override;
    void DrawGUI() override;

    const Ref<EventComponentChallengesController>& ActiveController() const { return m_ActiveController; }

private:
    /// False when the list ends for this pass.
    bool DrawController(const Ref<EventComponentChallengesController>& controller);
    void SetChallengeProgress(const std::string& id, int32_t value);
    void ClaimChallenge(const std::string& id);

    Ref<EventComponentChallengesController> m_ActiveController;
};

/// Changes how often an event shop refreshes, on the server, and shows its refreshed sets.
class CheatMenuEvents::CheatMenuEventsPageExchanges : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageExchanges);

public:
    static constexpr float SPACE = 20;

    std::string Name() const override { return "Exchanges"; }
    int Priority() const override { return ExchangesPriority; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    /// False when the list ends for this pass.
    bool DrawController(const Ref<EventComponentExchangesController>& controller);
    static void DrawPreviousRefreshedSet(const EventComponentExchangesController& controller);
    static void DrawCurrentRefreshedSet(const EventComponentExchangesController& controller);
    static void DrawNextRefreshedSet(const EventComponentExchangesController& controller);
    static void DrawEventRefreshedPossibilities(const EventComponentExchangesController& controller);
    static void DrawContentBoxes(const Ref<EventExchangeRefreshedSetData>& set);

    /// By exchange component ID, for the page's whole life.
    OrderedMap<std::string, int32_t> m_ActiveFrequencyValues;
    OrderedMap<std::string, int32_t> m_InputedFrequencyValues;
};

/// How full each event item generator of an event in Main is, and when it next generates.
class CheatMenuEvents::CheatMenuEventsPageItemGenerator : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageItemGenerator);

public:
    std::string Name() const override { return "Generator"; }
    int Priority() const override { return ItemGeneratorPriority; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    Ref<IInventoryQuery> m_Query;
};

/// How full the piggy bank of the first event in Main is.
class CheatMenuEvents::CheatMenuEventsPagePiggyBank : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPagePiggyBank);

public:
    std::string Name() const override { return "Piggy Bank"; }
    int Priority() const override { return ExchangesPriority; }
    /// Also takes the bank that the page shows.
    bool IsAvailable() const override;
    void DrawGUI() override;

    /// The bank's input item held, over the most it takes.
    static float Percentage(int32_t held, int32_t maxIn);

private:
    mutable Ref<EventComponentPiggyBankController> m_ActiveController;
    mutable Ref<EventComponentPiggyBankData> m_Data;
};

/// The events' store offers, each opening its carousel card.
class CheatMenuEvents::CheatMenuEventsPageStoreOffers : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageStoreOffers);

public:
    std::string Name() const override { return "Store Offers"; }
    int Priority() const override { return StoreOffersPriority; }
    bool IsAvailable() const override;
    void DrawGUI() override;
};
