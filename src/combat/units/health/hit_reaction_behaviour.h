#pragma once

#include <vector>

#include "act/graph/act_tree.h"
#include "act/runtime/act_sequencer.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/unit_hooks.h"
#include "data/values/so_value_ref_count.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

class ActTreeRT;
class BaseLocator;
class HitInstance;
class LocatorTransform;
struct SOBlock;
class SOHit;

/// A hit effect played on the unit that a hit lands on, authored for the hit-reaction context.
class HitFXTree : public ActTree {
public:
    int GetContextMask() const override { return ActContext::DEFAULT | ActContext::HIT_FX_TREE; }
};

/// Decides what a hit does to its unit (immune, dodged, hit, scratch), applies the hit's effects, tells the unit's
/// hit receivers, and plays the hit effect trees at the hit point, each to its end within the frame.
class HitReactionBehaviour : public engine::Behaviour, public IInitializeUnit, public IActSequenceOwner {
    QUOR_TYPE(HitReactionBehaviour);

public:
    /// A tree still playing after this many updates in one frame is cut off.
    static constexpr int MAX_TREE_UPDATES = 21;

    void OnInitializeUnit(CombatUnit& unit) override;

    bool AllowHit(const SOBlock& interruptPriority) const;
    bool AllowInterrupt(const SOBlock& interruptPriority) const;
    /// A known handle's priority is replaced.
    void AddIgnoreHit(int handle, const SOBlock& interruptPriority);
    void RemoveIgnoreHit(int handle) { m_IgnoreHits.Remove(handle); }
    void AddIgnoreInterrupt(int handle, const SOBlock& interruptPriority);
    void RemoveIgnoreInterrupt(int handle) { m_IgnoreInterrupts.Remove(handle); }
    /// The hit is hostile and its priority is refused.
    bool WillMiss(const SOHit& info) const;

    void ComputeResult(HitInstance& hit);
    /// Moves the hit point to the hit, then runs the trees. A point of the behaviour's own that no tree reads and
    /// nothing hangs below is left where it stands until a hit that runs a tree.
    void PlayHitFX(HitInstance& hit);
    void ConfirmHit(HitInstance& hit);
    /// The params that tell the unit's act trees of a hit: those of an earlier hit again once nothing holds them.
    const Ref<HitParams>& ParamsOf(const HitInstance& hit);

    const std::string& OwnerName() const override { return Name(); }

private:
    bool RunsTrees(const HitInstance& hit) const;
    void PlacePoint(const HitLocation& location);
    void RunTrees(HitInstance& hit);
    void RunToEnd(const Ref<ActTreeRT>& tree);

    // What each hit reads and writes comes first, together (its taker's behaviour is seldom at hand); what only a
    // hit that runs a tree needs comes after.
    Ref<CombatUnit> m_Unit;
    SOValueRefCount m_IgnoreHits;
    SOValueRefCount m_IgnoreInterrupts;
    Ref<LocatorTransform> m_HitTransform;
    /// The transform that the hit point moves: `m_HitTransform`'s own, kept so that a hit reads it without the
    /// locator.
    Ref<engine::Transform> m_HitPoint;
    std::vector<HitParams::Kept> m_SentParams;
    std::vector<Ref<ActTreeRT>> m_RuntTimeHitFXTrees;
    /// No locator was set: the hit point is a transform that only this behaviour knows.
    bool m_OwnHitPoint = false;
    /// A hit passed over placing the point since it was last placed.
    bool m_HitPointBehind = false;
    /// Where the last hit that passed over placing the point landed.
    HitLocation m_BehindLocation;
    Ref<HitParams> m_HitParams;
    OrderedMap<Ref<SOHit>, Ref<ActTreeRT>> m_RunTimeHitFXTrees;
    Ref<BaseLocator> m_HitLocator;
    std::vector<Ref<ActTree>> m_HitFXTrees;
};
