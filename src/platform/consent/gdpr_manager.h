#pragma once

#include "core/services/director.h"
#include "engine/scene/routine.h"

/// Knows whether the player accepted the terms and passed the age gate, and asks when consent is missing. Both flags
/// start set, so an ordinary start-up asks nothing.
class GDPRManager : public IDirector {
public:
    static constexpr std::string_view GDPR_ID = "acceptedGDPR";
    static constexpr std::string_view AGE_GATE_ID = "agePassed";

    /// These read the key followed by `userid`. The consent step writes the bare keys, which an empty id reads.
    static bool IsGDPRComplied(std::string_view userid);
    static bool IsAgeGateRequirementPassed(std::string_view userid);

    /// The consent step of start-up. It waits for the popup, with no time-out.
    Routine DoGDPR();
    void OnGDPRMenuComplete(bool passed);

    bool AcceptedGDPR() const { return m_AcceptedGDPR; }
    void SetAcceptedGDPR(bool accepted) { m_AcceptedGDPR = accepted; }
    bool AgeGatePassed() const { return m_AgeGatePassed; }
    void SetAgeGatePassed(bool passed) { m_AgeGatePassed = passed; }

private:
    bool m_AcceptedGDPR = true;
    bool m_AgeGatePassed = true;
};
