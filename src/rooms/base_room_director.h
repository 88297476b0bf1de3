#pragma once

#include "core/services/director.h"
#include "core/services/director_marks.h"
#include "rooms/room_controllable.h"

/// The base of the services that live for a battle or sandbox state and take part in its rooms. Each registers itself
/// with the room controller when it is created, and the state's loading waits for its setup.
class BaseRoomDirector : public IDirector, public ILoadingDirector, public IRoomControllable {
    QUOR_TYPE(BaseRoomDirector);

public:
    void StartLoading(GameState gameState, const Ref<Object>& context) override {}
    bool IsLoadingDone() override { return IsSetupComplete(); }
    /// Creates the room controller when there is none.
    void OnCreate() override;
    /// It stays registered: it ends with the controller, at the change of state.
    void OnDestroy() override {}

    void RoomSetup() override {}
    bool IsSetupComplete() const override { return true; }
};
