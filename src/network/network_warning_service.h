#pragma once

#include <string>
#include <string_view>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "engine/scene/routine.h"

/// A service that at times cannot go on without the internet.
class INetworkDirector : public virtual Object {
public:
    virtual bool IsInternetRequired() const = 0;
};

/// Tells the player when the internet is gone while something needs it.
class NetworkWarningService : public IDirector, public IUpdatable {
public:
    static void ShowWarning(std::string_view reason);
    /// Ends when the player has closed the warning, or at once when the internet is reachable.
    static Routine ShowWarningAsync(std::string reason);

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1.0; }
};
