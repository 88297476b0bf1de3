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

/// Tells the player when the internet is gone while something needs it, and when the content that the game waits for
/// keeps failing with the internet there.
class NetworkWarningService : public IDirector, public IUpdatable {
public:
    /// Failed tries of essential content before the player is told, and again after each warning.
    static constexpr int FailuresBeforeContentWarning = 3;
    /// Seconds that an essential download may come slower than a transfer's low-speed limit before the player is
    /// told, while its tries go on; a transfer that slow fails only after `WebRequest::LowSpeedWindowSeconds`.
    static constexpr float SlowSecondsBeforeContentWarning = 15;

    static void ShowWarning(std::string_view reason);
    /// Ends when the player has closed the warning, or at once when the internet is reachable.
    static Routine ShowWarningAsync(std::string reason);

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1.0; }

private:
    void CheckContent();

    int m_FailuresWhenWarned = 0;
    bool m_ToldRefusal = false;
    bool m_ToldSlow = false;
};
