#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "combat/act/lambda.h"

// The providers that read a unit, the hit that reached a node, or a move.

/// The unit's health as a percentage of its maximum.
class CurrentHealthPercentFloatLambda : public PoleFloatLambda {
    QUOR_TYPE(CurrentHealthPercentFloatLambda);

public:
    float EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// The unit's armour as a percentage of its maximum health.
class CurrentArmourPercentFloatLambda : public PoleFloatLambda {
    QUOR_TYPE(CurrentArmourPercentFloatLambda);

public:
    float EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// How many live units have one of the row IDs; the unit it is asked for plays no part.
class UnitCountLambda : public PoleFloatLambda {
    QUOR_TYPE(UnitCountLambda);

public:
    float EvaluatePoling(const Ref<Unit>& unit) const override;

private:
    std::vector<std::string> m_IDArray;
    /// Made from the list on first use, and kept.
    mutable std::unordered_set<std::string> m_IDs;
    mutable bool m_HasIDs = false;
};

/// The movement speed of the unit that `m_Unit` gives.
class CurrentSpeedFloatLambda : public BaseFloatLambda {
    QUOR_TYPE(CurrentSpeedFloatLambda);

public:
    bool RequiresEvent() const override { return m_Unit && m_Unit->RequiresEvent(); }
    float Evaluate(const UnitParams& params) const override;
    float EvaluatePoling(const Ref<Unit>& unit) const override;

private:
    Ref<BaseUnitLambda> m_Unit;
};

/// The change of health of the hit that reached the node.
class ResultDeltaHPHitEventFloatLambda : public EventFloatLambda {
    QUOR_TYPE(ResultDeltaHPHitEventFloatLambda);

public:
    float EvaluateEvent(const UnitParams& params) const override;
};

/// The same change of health as `ResultDeltaHPHitEventFloatLambda`.
class SourceDeltaHPHitEventFloatLambda : public EventFloatLambda {
    QUOR_TYPE(SourceDeltaHPHitEventFloatLambda);

public:
    float EvaluateEvent(const UnitParams& params) const override;
};

/// The unit's current target; none without a targeting.
class AutoTargetUnitLambda : public PoleUnitLambda {
    QUOR_TYPE(AutoTargetUnitLambda);

public:
    Ref<Unit> EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// The giver of the hit that reached the node.
class HitGiverEventUnitLambda : public EventUnitLambda {
    QUOR_TYPE(HitGiverEventUnitLambda);

public:
    Ref<Unit> EvaluateEvent(const UnitParams& params) const override;
};

/// The giver of the unit's most imminent threat: of the threats its behaviour tree holds, the one that lands soonest.
/// None without a behaviour tree or a pending threat.
class ThreatGiverEventUnitLambda : public PoleUnitLambda {
    QUOR_TYPE(ThreatGiverEventUnitLambda);

public:
    Ref<Unit> EvaluatePoling(const Ref<Unit>& unit) const override;
};

class MyPositionLambda : public PolePositionLambda {
    QUOR_TYPE(MyPositionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// Where the unit's motion root stands.
class RootPositionLambda : public PolePositionLambda {
    QUOR_TYPE(RootPositionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// Where the unit's centre locator stands.
class CenterPositionLambda : public PolePositionLambda {
    QUOR_TYPE(CenterPositionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// The north end of the current room, moved by `m_Offset`; the offset alone without a room.
class EndcapPositionLambda : public PolePositionLambda {
    QUOR_TYPE(EndcapPositionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;

private:
    Vector3 m_Offset{0};
};

/// The end of the move that the params carry, or for other params where the unit stands; polling gives the default.
class MyDestinationLambda : public BasePositionLambda {
    QUOR_TYPE(MyDestinationLambda);

public:
    Vector3 Evaluate(const UnitParams& params) const override;
};

class ForwardDirectionLambda : public PoleDirectionLambda {
    QUOR_TYPE(ForwardDirectionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;
};

/// The surface normal where the hit that reached the node landed.
class HitNormalEventDirectionLambda : public EventDirectionLambda {
    QUOR_TYPE(HitNormalEventDirectionLambda);

public:
    Vector3 EvaluateEvent(const UnitParams& params) const override;
};

/// From the unit towards the end of the move that the params carry.
class MoveEventDirectionLambda : public EventDirectionLambda {
    QUOR_TYPE(MoveEventDirectionLambda);

public:
    Vector3 EvaluateEvent(const UnitParams& params) const override;
};

/// From the threatened unit's motion root towards the motion root of the giver of its most imminent threat.
class ThreatEventDirectionLambda : public PoleDirectionLambda {
    QUOR_TYPE(ThreatEventDirectionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;
};
