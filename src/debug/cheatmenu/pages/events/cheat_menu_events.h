#pragma once

#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"

class EventState;
#include "core/states/game_state_message.h"

/// The live-event tools: a grid of the sub-pages that the account's events and the game state offer now, above the
/// chosen one. The offer is worked out again after any event changes phase and after every change of game state.
class CheatMenuEvents : public CheatMenuPage {
    QUOR_TYPE(CheatMenuEvents);

public:
    /// The base of the sub-pages, which the menu itself leaves out of its list.
    class CheatMenuEventsPage;
    class CheatMenuEventsPageEventState;
    class CheatMenuEventsPageEventControllers;
    class CheatMenuEventsPageEventPopupPage;
    class CheatMenuEventsPageChallenges;
    class CheatMenuEventsPageExchanges;
    class CheatMenuEventsPageItemGenerator;
    class CheatMenuEventsPagePiggyBank;
    class CheatMenuEventsPageStoreOffers;

    static constexpr int SubPagesPerRow = 3;

    std::string Name() const override { return "Events"; }
    int Priority() const override { return CheatMenuPriority::Events; }
    void OnInitialize(Tabs tabs) override;
    bool IsAvailable() const override;
    void DrawGUI() override;

    /// The sub-pages offered at the last refresh, in their order.
    const std::vector<Ref<CheatMenuEventsPage>>& AvailablePages() const { return m_AvailablePages; }
    /// None while nothing is offered.
    Ref<CheatMenuEventsPage> SelectedPage() const;
    void UpdateAvailablePages() const;

private:
    void DoUpdateAvailable(const Ref<EventState>&) { m_DoUpdateAvialable = true; }
    void DoUpdateAvailableOnState(const Ref<GameStateMessage::StateChange>&) { m_DoUpdateAvialable = true; }

    std::vector<Ref<CheatMenuEventsPage>> m_Pages;
    // The offer is worked out when the menu asks whether the page is available, hence mutable.
    mutable std::vector<Ref<CheatMenuEventsPage>> m_AvailablePages;
    mutable std::vector<std::string> m_PageNames;
    mutable int m_PageIndex = 0;
    mutable bool m_DoUpdateAvialable = true;
};

class CheatMenuEvents::CheatMenuEventsPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPage);

public:
    static constexpr int EventStatePriority = 1000;
    static constexpr int ItemGeneratorPriority = 0;
    static constexpr int StoreOffersPriority = -1000;
    static constexpr int ChallengesPriority = -1500;
    static constexpr int ExchangesPriority = -2000;
    static constexpr int ControllerPriority = -2500;
    static constexpr int PopupPriority = -3000;

    /// In the hub.
    bool IsAvailable() const override;

protected:
    /// A bold copy of the skin's label look.
    static const engine::GuiStyle& TitleStyle();
    /// The skin's label look, small and anchored left.
    static const engine::GuiStyle& LabelStyle();
};
