#pragma once

#include <optional>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/space/hit_box_shapes.h"
#include "combat/stats/lock_priority.h"
#include "engine/base/destroyed_count.h"

class ActVarBehaviour;
class BaseLocator;
class Projectile2;
class SOActVar;
class SOProjectileSpawnSource;
class SOShootTarget;
class BaseUnitLambda;
class CharacterIntention;
class CombatActionParams;
class HitBox;
class SOCombatAction;
class SOHit;

/// Asks the unit's intention to play a combat action against its target, and keeps its node alive while the request
/// waits for the lock and while the action holds it.
class RequestCombatActionTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(RequestCombatActionTrack);

public:
    static int GetContextMask() { return ActContext::AI_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Hit; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    bool TryStart(const Ref<ActParams>& params) override;
    void OnStart() override;
    bool OnUpdate(float time) override;
    bool ForceMaster() const override { return true; }

private:
    // What each update reads first, together; the target, which an update reads only once some unit's target may
    // have changed, and the action, which only a start reads, last.
    /// `BaseTargetingBehaviour::TargetStamp` when the unit's target was last found to be `m_Target`; `NO_TARGET_STAMP`
    /// before the first.
    uint64_t m_TargetSeen = BaseTargetingBehaviour::NO_TARGET_STAMP;
    /// What `m_RequestParams` names: params that the track holds are never released, so an update reads them without
    /// a look at their lifetime.
    CombatActionParams* m_Request = nullptr;
    /// `m_Intention` as last seen alive, so that an update reads the intention alone.
    engine::SeenAlive<CharacterIntention> m_SeenIntention;
    Ref<CombatActionParams> m_RequestParams;
    Ref<CharacterIntention> m_Intention;
    LockPriority m_ActionPriority = LockPriority::ImportantCombatAction;
    bool m_TryOnce = false;
    bool m_Reqested = false;
    Ref<CombatUnit> m_Target;
    Ref<SOCombatAction> m_Action;
};

/// What the attack tracks share: the target of the node's params, and where the locator puts the blow.
class AttackTrackBase : public UnitTrack<UnitParams> {
public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Hit; }

protected:
    Ref<CombatUnit> ParamsTarget() const;
    /// The locator's position and forward, or the unit's centre and its motion root's forward without one.
    void Place(const Ref<BaseLocator>& locator, Vector3& origin, Vector3& direction) const;
};

/// Melee blows over the length of the track: a hit box evaluated on one update and then skipped for a few, with a
/// history that keeps a unit from being hit again too soon. A track of one frame or less hits once at its start.
class MeleeAttackTrack : public AttackTrackBase {
    QUOR_TYPE(MeleeAttackTrack);

public:
    struct AdvancedSettings {
        int SkipFrames = 2;
    };

    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }
    bool IsSingleHit() const { return m_SingleHit; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;
    bool OnUpdate(float time) override;

private:
    Ref<BaseLocator> m_Locator;
    Ref<HitBox> m_HitBox;
    Ref<SOHit> m_Hit;
    AdvancedSettings m_AdvancedSettings;
    std::optional<ContinuousHitbox> m_RealHitbox;
    bool m_SingleHit = false;
};

/// One blow at its start.
class MeleeSingleHitTrack : public AttackTrackBase {
    QUOR_TYPE(MeleeSingleHitTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    void OnStart() override;

private:
    Ref<BaseLocator> m_Locator;
    Ref<HitBox> m_HitBox;
    Ref<SOHit> m_Hit;
};

/// One blow when the track reaches its end time; a node cut short deals none.
class HitTrack : public AttackTrackBase {
    QUOR_TYPE(HitTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

protected:
    void OnEnd() override;

private:
    Ref<SOHit> m_Hit;
    Ref<HitBox> m_HitBox;
    Ref<BaseLocator> m_Locator;
};

/// Hits one unit directly, without a hit box: the provider's unit, or the params' target.
class HitTargetTrack : public AttackTrackBase {
    QUOR_TYPE(HitTargetTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    void OnStart() override;

private:
    Ref<BaseUnitLambda> m_Target;
    Ref<SOHit> m_Hit;
};

/// A fan of shots from the locator: one for each aiming rule, up to one more than the act variable says.
class SpreadShotTrack : public AttackTrackBase {
    QUOR_TYPE(SpreadShotTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }
    /// How many shots a variable value of `value` fires with `rules` aiming rules.
    static int ShotCount(float value, int rules);

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;

private:
    Ref<SOActVar> m_NumShotsVar;
    Ref<BaseLocator> m_Locator;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    Ref<Projectile2> m_Projectile;
    std::vector<Ref<SOShootTarget>> m_Targeting;
    Ref<ActVarBehaviour> m_Vars;
};

/// Holds the unit's intention at a priority while it runs, so that lesser requests wait.
class LockIntentionTrack : public GOTrack {
    QUOR_TYPE(LockIntentionTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }

protected:
    bool ForceSlave() const override { return true; }
    void OnStart() override;
    void OnEnd() override;
    void OnInterrupted() override { OnEnd(); }

private:
    LockPriority m_Priority = LockPriority::ImportantCombatAction;
    Ref<CharacterIntention> m_Intention;
};

/// A mob's body that hurts on contact.
class EnemyAttackBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(EnemyAttackBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

protected:
    void Update() override;

private:
    std::vector<Ref<HitBox>> HitBoxs;
    Ref<SOHit> m_Hit;
    std::vector<ContinuousHitbox> m_Hitboxes;
    Ref<CombatUnit> m_Unit;
};
