#pragma once

#include <optional>

#include "analytics/telemetry/hlogs.h"
#include "core/services/director_marks.h"

/// Switches the remote log on for an account that holds the key to it, and remembers that for the next launch.
class QuorHLogController : public IDirector, public ILoadingDirector, public Harnvik::IHLogController {
public:
    static constexpr const char* HLOGS_FORCED_ON = "HLogsForcedOn";

    bool HLogsForcedOn() override;
    std::string UserID() override;

    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    bool IsLoadingDone() override { return true; }

private:
    std::optional<bool> m_ForcedOn;
};
