#pragma once

#include "hub/nav_button_store.h"

/// The store button of the event energy: it sells energy only while an event in Main generates it.
class EventNavButtonStore : public NavButtonStore {
    QUOR_TYPE(EventNavButtonStore);

public:
    /// Whether some event in Main has a generator of the event energy.
    static bool AnEventGeneratesEnergy();
    void EnableEventTickets();

protected:
    void OnEnableInternal() override { EnableEventTickets(); }
};
