#pragma once

#include "core/services/director.h"

/// The offer wall's network.
class IOfferWallController : public virtual Object {
public:
    virtual void Connect() = 0;
    virtual void OpenOfferWall() = 0;
};

/// No offer-wall network is part of this game: connecting does nothing, and opening the wall tells the player, once a
/// press, that it is not offered here, rather than leave the press unanswered.
class OfferWallDummyController : public IOfferWallController {
public:
    void Connect() override {}
    void OpenOfferWall() override;
};

/// The offer wall, called by the store's offer-wall button.
class OfferWallDirector : public IDirector {
    QUOR_TYPE(OfferWallDirector);

public:
    void OnCreate() override { m_SelectedController = New<OfferWallDummyController>(); }
    void OnDestroy() override { m_SelectedController = nullptr; }

    void Connect() {
        if (m_SelectedController) m_SelectedController->Connect();
    }
    void OpenOfferWall() {
        if (m_SelectedController) m_SelectedController->OpenOfferWall();
    }

private:
    Ref<IOfferWallController> m_SelectedController;
};
