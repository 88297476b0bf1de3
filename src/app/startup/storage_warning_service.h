#pragma once

#include "core/services/director.h"
#include "core/time/updatable.h"

/// Tells the player, in the window, what the profile could not keep: a damaged file that was set aside, or a profile
/// that cannot be written. Files set aside are told once for each batch of reports; a profile that cannot be written
/// once a session, since a full disk refuses one file after another.
class StorageWarningService : public IDirector, public IUpdatable {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 0.5; }

private:
    bool m_ToldCannotWrite = false;
};
