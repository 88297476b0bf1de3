#pragma once

#include <vector>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/stat_value.h"
#include "combat/units/unit_move.h"
#include "data/values/so_value.h"

class CharacterIntention;
class MoveBehaviour;
class SOMoveCollision;
enum class LockPriority;

/// Decides where a mob goes: finds a destination with the move search, reserves it on the mob and sends it to the
/// mob's animation tree, where a move track walks it. While the move runs it watches it, and the kinds that re-search
/// look for a better destination every few updates. The kinds differ only in `FindMove`, `GetTimeSlices` and
/// `MoveRating`; this base moves into a band of 1 to 2 around the target.
class RequestMoveTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(RequestMoveTrack);

public:
    static int GetContextMask() { return ActContext::AI_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Move; }

    /// Updates between re-searches; 0 or less never re-searches.
    virtual int GetTimeSlices() const { return 5; }
    virtual Ref<UnitMove> FindMove();
    /// Lower is better: the walk to the move plus the distance from there to the target.
    virtual float MoveRating(Vector2 current, Vector2 move, Vector2 target) const;

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    void OnEnd() override { FinishMove(); }
    void OnInterrupted() override { FinishMove(); }
    bool ForceMaster() const override { return true; }

    MoveCollision Mask() const;
    /// Whether the intention took it; then the mob reserves the move.
    bool SendMove(const Ref<UnitMove>& move);
    /// Releases the mob's reservation of the sent move.
    void FinishMove();
    /// Warnings of this family show only while paths are drawn.
    void DebugWarning(std::string_view what) const;

    LockPriority m_Priority{};
    std::vector<UnitMove::Flag> m_Flags;
    Ref<SOMoveCollision> m_DestinationAndMoveMask;
    Ref<CombatUnit> m_Target;
    Ref<CharacterIntention> m_Intention;
    Ref<MoveBehaviour> m_MoveBehaviour;
    Ref<MoveParams> m_Move;
    int32_t m_TimeSlice = 0;
    /// `BaseTargetingBehaviour::TargetStamp` when the unit's target was last found to be `m_Target`; `NO_TARGET_STAMP`
    /// before the first.
    uint64_t m_TargetSeen = BaseTargetingBehaviour::NO_TARGET_STAMP;
    /// The last combat move's search: a mob that waits in a crowd asks the same again and again.
    MoveManager::CombatSearchMemo m_Searched;

private:
    bool UpdateSentMove();
    bool UpdateIdle();
};

/// Walks to a band around the target, or to the wider fallback band when the first is full.
class RequestPathToTargetMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestPathToTargetMoveTrack);

public:
    Ref<UnitMove> FindMove() override;

private:
    StatValue::Unit::Float m_InnerRadius{0};
    StatValue::Unit::Float m_OuterRadius{2};
    StatValue::Unit::Float m_Arc{180};
    StatValue::Unit::Float m_FallbackInnerRadius{0};
    StatValue::Unit::Float m_FallbackOuterRadius{10};
    StatValue::Unit::Float m_FallbackArc{360};
};

/// Walks to where nothing stands between the mob and its target, within its shooting range.
class RequestShootingPositionTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestShootingPositionTrack);

public:
    Ref<UnitMove> FindMove() override;
    /// The squared distance from the mob to the move's end.
    float MoveRating(Vector2 current, Vector2 move, Vector2 target) const override;

private:
    SOFloat m_MinRange{4};
    SOFloat m_MaxRange{10};
    /// A mob boxed in by a crowd searches at every update while it waits, and fails as long as the crowd stands.
    MoveManager::ShootingSearchMemo m_Blocked;
};

/// Runs through the target and on past it.
class RequestAggressiveMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestAggressiveMoveTrack);

public:
    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;

private:
    float m_DistancePastTarget = 2;
};

/// Charges straight at the target, as far as nothing stops it.
class RequestChargeMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestChargeMoveTrack);

public:
    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;

private:
    float m_Max = 10;
};

/// Wanders to a free point nearby, trying ten.
class RequestWanderMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestWanderMoveTrack);

public:
    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;

private:
    float m_MaxRadius = 7;
    float m_MinRadius = 5;
};

/// Bounces off the nearest wall ahead. A reflection whose straight move fails ends the search.
class RequestReflectedMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestReflectedMoveTrack);

public:
    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;

private:
    float m_MaxRandMovementDistance = 7;
    float m_MinRandMovementDistance = 5;
    int32_t m_CollisionMask = 0;
};

/// Picks one of several fixed directions, perhaps the ones that face the target.
class RequestAngledMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestAngledMoveTrack);

public:
    enum class DirectionChoice { TowardsPlayer = 0, AwayFromPlayer = 1 };
    struct Choice {
        Vector2 Direction{0};
        float DistanceSqr = 0;
        Vector2 Position{0};
    };

    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;
    bool ShowArc() const { return m_ChanceToChooseDirection > 0.00001f; }
    const std::vector<Choice>& Choices() const { return m_Choices; }

private:
    void GatherChoices(float travel);
    /// Keeps at least one choice, the first in list order when none lies in the arc.
    void FilterByDirection();

    StatValue::Unit::Int m_MovementAngleCount{4};
    StatValue::Unit::Float m_MovementOffsetAngle{45};
    StatValue::Unit::Float m_MaxRandMovementDistance{7};
    StatValue::Unit::Float m_MinRandMovementDistance{5};
    float m_DestinationRandomOffset = 1;
    float m_ChanceToChooseDirection = 0;
    DirectionChoice m_DirectionChoice = DirectionChoice::TowardsPlayer;
    float m_DirectionArc = 270;
    float m_MinMoveDist = 0.5f;
    bool m_RotateLocally = false;
    Ref<SOMoveCollision> m_OverrideMoveMask;
    std::vector<Choice> m_Choices;
    std::vector<Choice> m_FilteredChoices;
};

/// Finds water to dive into near the target or the mob.
class RequestDivingMoveTrack : public RequestMoveTrack {
    QUOR_TYPE(RequestDivingMoveTrack);

public:
    enum class SearchTarget { Player = 0, Self = 1 };

    int GetTimeSlices() const override { return -1; }
    Ref<UnitMove> FindMove() override;

private:
    StatValue::Unit::Float m_MaxSearchRadius{7};
    StatValue::Unit::Float m_MinSearchRadius{0};
    SearchTarget m_SearchTarget = SearchTarget::Player;
    SpiralGridSearchIterator::SearchOrder m_SpiralSearchOrder = SpiralGridSearchIterator::SearchOrder::East;
    SpiralGridSearchIterator m_Spiral;
    RowColumnSearchIterator m_Footprint;
};
