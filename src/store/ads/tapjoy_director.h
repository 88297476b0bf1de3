#pragma once

#include "core/services/director.h"

/// The offer wall's network.
class ITapjoyController : public virtual Object {
public:
    virtual void Connect() = 0;
    virtual void OpenOfferWall() = 0;
};

/// No offer-wall network is part of this game, so both calls do nothing.
class TapjoyDummyController : public ITapjoyController {
public:
    void Connect() override {}
    void OpenOfferWall() override {}
};

/// The offer wall, called by the store's offer-wall button.
class TapjoyDirector : public IDirector {
    QUOR_TYPE(TapjoyDirector);

public:
    void OnCreate() override { m_SelectedController = New<TapjoyDummyController>(); }
    void OnDestroy() override { m_SelectedController = nullptr; }

    void Connect() {
        if (m_SelectedController) m_SelectedController->Connect();
    }
    void OpenOfferWall() {
        if (m_SelectedController) m_SelectedController->OpenOfferWall();
    }

private:
    Ref<ITapjoyController> m_SelectedController;
};
